#include "RecordingDevice.h"
#include "TestSupport.h"

#include "platform/ScriptedAlerts.h"
#include "print/job/FormPrinter.h"
#include "print/render/BitmapFile.h"
#include "print/render/FormRenderer.h"
#include "settings/AppContext.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kardeno;
using kardeno::test::Drawn;
using kardeno::test::RecordingDevice;

namespace {

QByteArray bitmapBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void putU32(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

// A FIFO whose writer hands over a real bitmap as soon as somebody opens the FIFO for reading. A loader that opens
// a FIFO therefore gets a picture instead of waiting forever, and the test sees the fault as a drawn picture.
class FeedingFifo {
public:
    explicit FeedingFifo(const QString& path) : m_path(QFile::encodeName(path))
    {
        EXPECT_EQ(::mkfifo(m_path.constData(), 0600), 0);
        m_writer = std::thread([this] {
            const QByteArray picture = bitmapBytes(2, 2);
            while (!m_stop) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) { // ENXIO: no reader yet
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                const int flags = ::fcntl(fd, F_GETFL);
                ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
                const ssize_t written = ::write(fd, picture.constData(), size_t(picture.size()));
                Q_UNUSED(written);
                ::close(fd);
                ++opened;
            }
        });
    }
    ~FeedingFifo()
    {
        m_stop = true;
        m_writer.join();
    }

    std::atomic<int> opened{0};

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};

class BitmapFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kardeno::test::ensureGuiApp(); }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(BitmapFileTest, OnlyPlainBitmapFilesOfASaneSizeLoad)
{
    const QByteArray good = bitmapBytes(5, 3);
    writeFile(path("good.bmp"), good);
    QByteArray topDown = good;
    putU32(topDown, 22, quint32(-3)); // rows stored from the top
    writeFile(path("topdown.bmp"), topDown);
    writeFile(path("empty.bmp"), {});
    writeFile(path("short.bmp"), good.left(20));
    writeFile(path("text.bmp"), "BM this is no bitmap at all, just a text that starts with BM\n");
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    writeFile(path("picture.png"), png);
    QByteArray wide = good;
    putU32(wide, 18, 100000); // a header claiming 100000 pixels per row
    writeFile(path("wide.bmp"), wide);
    QByteArray pixelsFar = good;
    putU32(pixelsFar, 10, 0x7fffffff); // pixel data said to start far behind the end of the file
    writeFile(path("far.bmp"), pixelsFar);
    {
        // A good header in front of a file too large to be a picture: refused before its pixels are read.
        writeFile(path("huge.bmp"), good);
        QFile huge(path("huge.bmp"));
        ASSERT_TRUE(huge.open(QIODevice::ReadWrite));
        ASSERT_TRUE(huge.resize(MaxBitmapFileBytes + 1)); // sparse: costs no disk space
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.bmp")).constData(), 0600), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("good.bmp")).constData(),
                        QFile::encodeName(path("link.bmp")).constData()),
              0);

    const struct {
        QString path;
        QSize expected; // empty: cannot be loaded
    } cases[] = {
        {path("good.bmp"), QSize(5, 3)},
        {path("topdown.bmp"), QSize(5, 3)},
        {path("link.bmp"), QSize(5, 3)},
        {path("missing.bmp"), {}},
        {QString(), {}},
        {dir.path(), {}},
        {path("empty.bmp"), {}},
        {path("short.bmp"), {}},
        {path("text.bmp"), {}},
        {path("picture.png"), {}},
        {path("wide.bmp"), {}},
        {path("far.bmp"), {}},
        {path("huge.bmp"), {}},
        {path("fifo.bmp"), {}},
        {QStringLiteral("/dev/zero"), {}},
        {QStringLiteral("/dev/null"), {}},
    };
    for (const auto& c : cases) {
        const QImage image = loadBitmapFile(c.path);
        EXPECT_EQ(image.isNull(), c.expected.isEmpty()) << c.path.toStdString();
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(image.size(), c.expected) << c.path.toStdString();
        }
    }
}

TEST_F(BitmapFileTest, HeaderCheckKnowsTheOldAndTheNewInfoHeaders)
{
    const QByteArray good = bitmapBytes(2, 2);
    EXPECT_TRUE(isPlausibleBitmapHeader(good.left(54), good.size()));
    QByteArray core(26, '\0');
    core[0] = 'B';
    core[1] = 'M';
    putU32(core, 10, 26);
    putU32(core, 14, 12);
    core[18] = 7;  // width
    core[20] = 9;  // height
    core[22] = 1;  // planes
    core[24] = 24; // bits per pixel
    EXPECT_TRUE(isPlausibleBitmapHeader(core, 26 + 7 * 9 * 3));
    QByteArray twoPlanes = core;
    twoPlanes[22] = 2;
    EXPECT_FALSE(isPlausibleBitmapHeader(twoPlanes, 1000));
    QByteArray oddDepth = core;
    oddDepth[24] = 7;
    EXPECT_FALSE(isPlausibleBitmapHeader(oddDepth, 1000));
    QByteArray unknownInfo = core;
    putU32(unknownInfo, 14, 13);
    EXPECT_FALSE(isPlausibleBitmapHeader(unknownInfo, 1000));
    EXPECT_FALSE(isPlausibleBitmapHeader(core.left(20), 1000));
}

// Printing with a picture that is a FIFO ends with the beep of a picture that cannot be loaded instead of waiting
// for a writer. This holds for {GRAFIK:...}, for the address's own picture
// {BILD:...}, and for a picture command that comes out of an address field.
TEST_F(BitmapFileTest, PrintingNeverReadsFromFifosOrDevices)
{
    const QString fifo = path("p");
    FeedingFifo feeder(fifo);
    const QByteArray fifoName = fifo.toUtf8();

    RecordingDevice device(300);
    PrintJobState job;
    ScriptedAlerts alerts;
    int beeps = 0;
    RenderServices services;
    services.alerts = &alerts;
    services.beep = [&beeps] { ++beeps; };

    FormRenderer renderer(device, job, services);
    RenderOptions options;
    options.picturePath = fifoName;
    renderer.renderFormPage("{GRAFIK:" + fifoName + ",1,1,10,10}{BILD:x,1,1,10,10}Text\r\n", options);
    EXPECT_EQ(beeps, 2);

    // An address whose name is a picture command.
    test::MemoryAddressSource addresses;
    addresses.add("{GRAFIK:" + fifoName + ",1,1,10,10}");
    FixedClock clock;
    AppContext context;
    context.clock = &clock;
    context.alerts = &alerts;
    FormEnvironment environment = formEnvironment(context, addresses, nullptr, path("DruckLst.TMP"));
    environment.beep = [&beeps] { ++beeps; };
    writeFile(path("name.FOR"), "{KUNDEN.NAME}\r\n");
    FormPrinter printer(device, job, environment, renderServices(environment));
    printer.printFormCopies(path("name.FOR"), 0, 1);
    EXPECT_EQ(beeps, 3);

    for (const auto& page : device.pages)
        for (const Drawn& drawn : page.items)
            EXPECT_NE(drawn.kind, Drawn::Image) << "a picture was read from the FIFO";
    EXPECT_EQ(feeder.opened, 0);
    EXPECT_TRUE(alerts.shown().isEmpty());
}

} // namespace

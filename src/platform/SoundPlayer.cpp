/*
 * Plays a sound file and blocks the calling thread until it ends. The libcanberra functions are
 * looked up once, on the first call that names an existing file, and every later call uses the
 * same table. Each call has a context of its own, which it destroys before returning.
 */
#include "platform/SoundPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <dlfcn.h>

#include <cstdint>

namespace kardeno {
namespace {

struct Canberra {
    using Create = int (*)(void**);
    using Destroy = int (*)(void*);
    using Play = int (*)(void*, std::uint32_t, ...);
    using Playing = int (*)(void*, std::uint32_t, int*);

    Create create = nullptr;
    Destroy destroy = nullptr;
    Play play = nullptr;
    Playing playing = nullptr;

    // One missing function makes the whole table unusable, so callers need no check before each
    // call.
    bool usable() const { return create && destroy && play && playing; }

    static const Canberra& instance()
    {
        // Set up once, and a failed lookup is kept too. The handle is never closed, because the
        // function pointers need the library loaded.
        static const Canberra library = [] {
            Canberra c;
            void* handle = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!handle)
                return c;
            c.create = reinterpret_cast<Create>(dlsym(handle, "ca_context_create"));
            c.destroy = reinterpret_cast<Destroy>(dlsym(handle, "ca_context_destroy"));
            c.play = reinterpret_cast<Play>(dlsym(handle, "ca_context_play"));
            c.playing = reinterpret_cast<Playing>(dlsym(handle, "ca_context_playing"));
            return c;
        }();
        return library;
    }
};

// A sound longer than this is cut off rather than blocking the program for good.
constexpr int LongestSoundMsecs = 10 * 60 * 1000;
constexpr int PollMsecs = 50;

} // namespace

bool playSoundFile(const QString& path)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return false;
    const Canberra& ca = Canberra::instance();
    if (!ca.usable())
        return false;

    void* context = nullptr;
    if (ca.create(&context) != 0 || !context)
        return false;
    constexpr std::uint32_t soundId = 1;
    const QByteArray file = QFile::encodeName(path);
    // The arguments after the id are name and value pairs, ended by the null pointer.
    const bool started =
        ca.play(context, soundId, "media.filename", file.constData(), "media.role", "event", nullptr) == 0;
    if (started) {
        // At most 600000 / 50 = 12000 rounds. A failed query ends the wait as well, and the result
        // is still true.
        for (int waited = 0; waited < LongestSoundMsecs; waited += PollMsecs) {
            int playing = 0;
            if (ca.playing(context, soundId, &playing) != 0 || !playing)
                break;
            QThread::msleep(PollMsecs);
        }
    }
    ca.destroy(context); // stops whatever still plays
    return started;
}

} // namespace kardeno

#include "exchange/ImportReader.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kardeno;

TEST(DBaseReader, Debug)
{
    QFile f("/tmp/dbfx/t3.dbf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ImportReaderOptions o; o.today = "05.03.2024";
    const ImportData d = readImport(ImportFormat::DBase, f, o);
    for (auto& fl : d.fields) printf("field %s %c %d\n", fl.name.constData(), fl.type, fl.length);
    for (auto& r : d.records) { for (auto& v : r) printf("[%s]", v.constData()); printf("\n"); }
    printf("failed %d\n", d.failed);
}
#include "exchange/DBaseReader.h"
TEST(DBaseReader, Debug2)
{
    QFile f("/tmp/dbfx/t3.dbf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    DBaseReader r(f, "x");
    printf("%zu fields\n", r.readFields().size());
    ImportValues v;
    printf("next %d\n", int(r.next(v)));
    printf("final %f\n", r.progressFinal());
}
TEST(DBaseReader, Debug3)
{
    QFile f("/tmp/dbfx/t3.dbf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto r = makeImportReader(ImportFormat::DBase, f, {});
    printf("%zu fields\n", r->readFields().size());
    ImportValues v;
    printf("next %d\n", int(r->next(v)));
    printf("next %d\n", int(r->next(v)));
    printf("next %d\n", int(r->next(v)));
}

#include "ArchiveFiles.h"
#include "HandEdit.h"
#include "PostgresServer.h"
#include "ToolRunner.h"

#include "archive/Archive.h"
#include "archive/ArchiveDb.h"
#include "archive/ArchiveImport.h"
#include "archive/CraneTable.h"
#include "signing/Keys.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThreadPool>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace nkp;
using namespace nkp::archive;
using test::craneReadout;
using test::TempFolder;

enum class Backend { Sqlite, Postgres };

test::PostgresServer& server()
{
    static test::PostgresServer s;
    return s;
}

std::string cp(const char* utf8)
{
    return codec::utf8ToCp1251(utf8);
}

long long scalar(const Archive& a, const char* sql)
{
    QSqlQuery q(QSqlDatabase::database(QString::fromStdString(a.connectionName()), false));
    if (!q.exec(QString::fromUtf8(sql)) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

QSqlDatabase databaseOf(const Archive& a)
{
    return QSqlDatabase::database(QString::fromStdString(a.connectionName()), false);
}

bool exec(const Archive& a, const char* sql)
{
    QSqlQuery q(databaseOf(a));
    return q.exec(QString::fromUtf8(sql));
}

// Runs a shell command, returns its exit status and stdout.
std::pair<int, std::string> shell(const std::string& command)
{
    const nkp::test::ToolOutput run = nkp::test::runCommand(command);
    return {run.status, run.out};
}

int countAfter(const std::string& out, const std::string& label)
{
    const auto at = out.find(label);
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + label.size()));
}

class ArchiveStore : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Postgres) {
            if (!server().skipReason().empty())
                GTEST_SKIP() << server().skipReason();
            ASSERT_TRUE(server().available()) << server().error();
            static int n = 0;
            location = server().createDatabase("archive_" + std::to_string(++n));
        } else {
            location = folder.path("Архив/archive.sqlite");
        }
    }

    std::unique_ptr<Archive> openArchive()
    {
        auto a = Archive::open(location, OpenMode::CreateIfMissing);
        EXPECT_TRUE(a) << a.error();
        return a ? std::move(*a) : nullptr;
    }

    TempFolder folder;
    std::string location;
};

TEST_P(ArchiveStore, ImportTwiceAddsOnceAndKeepsEveryFileByteForByte)
{
    const auto f1 = craneReadout(1, "КС-55713", "  77 ", "01.01.2022 10:00", "1111", 1000);
    const auto f2 = craneReadout(2, "КС-55713", "77", "01.07.2022 10:00", "1111", 1500);
    const auto f3 = craneReadout(3, "КС-55713", "77", "xx.07.2022 10:00", "1111", 1700);  // unreal date
    // Two read-outs without a crane number: never merged.
    const auto u1 = craneReadout(4, "КС-55713", "", "01.02.2022 10:00", "2222", 10);
    const auto u2 = craneReadout(5, "КС-55713", " ", "01.03.2022 10:00", "2222", 20);
    folder.write("in/a/f1.nkp", f1);
    folder.write("in/a/b/f2.NKP", f2);
    folder.write("in/f3.nkp", f3);
    folder.write("in/u1.nkp", u1);
    folder.write("in/u2.nkp", u2);
    folder.write("in/short.nkp", std::vector<std::uint8_t>(1000, 0));
    folder.write("in/notes.txt", std::vector<std::uint8_t>(10, 'x'));

    auto a = openArchive();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->schemaVersion(), kSchemaVersion);
    std::vector<nkp::Failure> missing;
    const auto files = collectImportFiles({folder.path("in"), folder.path("gone.nkp")}, &missing);
    ASSERT_EQ(files.size(), 6u);  // the .txt is no read-out
    ASSERT_EQ(missing.size(), 1u);
    int progressCalls = 0;
    const ImportReport first = importFiles(*a, files, [&](int done, int total) {
        ++progressCalls;
        EXPECT_EQ(total, 6);
        EXPECT_EQ(done, progressCalls);
    });
    EXPECT_EQ(first.added, 5);
    EXPECT_EQ(first.alreadyThere, 0);
    EXPECT_EQ(first.unreadable, 1);
    ASSERT_EQ(first.problems.size(), 1u);
    EXPECT_NE(first.problems[0].path.find("short.nkp"), std::string::npos);
    EXPECT_FALSE(first.writeFailure);

    const ImportReport second = importFiles(*a, files);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.alreadyThere, 5);
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 5);

    // Every stored file comes back byte for byte, also through a second connection.
    auto other = openArchive();
    ASSERT_TRUE(other);
    std::string error;
    auto readouts = other->readouts();
    ASSERT_TRUE(readouts) << readouts.error();
    ASSERT_EQ(readouts->size(), 5u);
    for (const auto& r : *readouts) {
        const auto bytes = other->dataFile(r.sha256);
        ASSERT_TRUE(bytes) << bytes.error();
        const auto& expected = r.fileName == "f1.nkp" ? f1
            : r.fileName == "f2.NKP"                  ? f2
            : r.fileName == "f3.nkp"                  ? f3
            : r.fileName == "u1.nkp"                  ? u1
                                                      : u2;
        EXPECT_EQ(*bytes, expected) << r.fileName;
    }
    EXPECT_FALSE(other->dataFile(std::string(64, '0')));

    const auto rows = craneRows(std::move(*readouts));
    ASSERT_EQ(rows.size(), 3u);
    const auto found = findCranes(rows, cp("КС-55713"), "77");
    ASSERT_EQ(found.size(), 1u);
    const CraneRow* crane = found.front();
    EXPECT_EQ(crane->readouts.size(), 3u);  // " 77 " trimmed joins "77"
    EXPECT_EQ(crane->trend.unrealDates, 1);
    EXPECT_EQ(crane->readouts.back().readingText, "xx.07.2022 10:00");
    EXPECT_DOUBLE_EQ(crane->trend.accumulated, 1500);
    EXPECT_EQ(crane->newest().owner, cp("ООО \"Строймеханизация-7\""));
    EXPECT_NE(craneRemark(*crane).find("без настоящей даты чтения: 1"), std::string::npos);
    EXPECT_EQ(findCranes(rows, cp("КС-55713"), "u1.nkp").size(), 1u);
    EXPECT_EQ(findCranes(rows, cp("КС-55713"), "u2.nkp").size(), 1u);
    EXPECT_EQ(findCranes(rows, cp("КС-55713"), "").size(), 2u);  // neither is hidden behind the other
}

TEST_P(ArchiveStore, LimiterReplacementAccumulatesAcrossTheRecorders)
{
    generator::HistoryOptions options;
    options.seed = 9;
    options.count = 8;
    options.replaceLimiterAt = 5;
    const auto history = generator::generateHistory(options);
    std::vector<std::string> files;
    for (const auto& r : history)
        files.push_back(folder.write("h/" + r.fileName, r.bytes));
    auto a = openArchive();
    ASSERT_TRUE(a);
    EXPECT_EQ(importFiles(*a, files).added, 8);
    std::string error;
    auto readouts = a->readouts();
    ASSERT_TRUE(readouts);
    const auto rows = craneRows(std::move(*readouts));
    ASSERT_EQ(rows.size(), 1u);
    const CraneTrend& t = rows[0].trend;
    EXPECT_EQ(t.segments, 2);
    ASSERT_EQ(t.points.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(t.points[i].segment, i < 4 ? 0 : 1) << i;
        const double own = t.points[i].input.characteristicNumber;
        EXPECT_DOUBLE_EQ(t.points[i].accumulated, i < 4 ? own : own + t.points[3].input.characteristicNumber);
        if (i > 0) {
            EXPECT_GT(t.points[i].accumulated, t.points[i - 1].accumulated);
        }
        EXPECT_EQ(rows[0].readouts[i].fileName, history[i].fileName);
    }
    EXPECT_NE(rows[0].readouts[3].limiterSerial, rows[0].readouts[4].limiterSerial);
    EXPECT_TRUE(t.growthPerYear);
}

TEST_P(ArchiveStore, OlderSchemaIsBroughtUpToDateAndNewerIsRefusedUnchanged)
{
    {
        auto a = openArchive();
        ASSERT_TRUE(a);
        // Two overload episodes: positions 1-2 and 4.
        folder.write("one.nkp",
            test::withFrames(craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5),
                test::EventImage().load(1, 2, 100).load(4, 4, 200).load(6, 6, 99)));
        EXPECT_EQ(importFiles(*a, {folder.path("one.nkp")}).added, 1);
        EXPECT_EQ(scalar(*a, "SELECT overload_episodes FROM readouts"), 2);
        ASSERT_TRUE(test::execAll(databaseOf(*a), test::backToSchema5(a->postgres(), 12)));
        // Back to the first version: without the index of the second and the
        // episode count of the third.
        ASSERT_TRUE(exec(*a, "DROP INDEX readouts_by_crane"));
        ASSERT_TRUE(exec(*a, "ALTER TABLE readouts DROP COLUMN overload_episodes"));
        // ... and without the crane log of the fifth.
        for (const char* table : {"crane_log", "crane_settings", "image_aliases"})
            ASSERT_TRUE(exec(*a, ("DROP TABLE " + std::string(table)).c_str())) << table;
        for (const char* column : {"manufacture_year", "recorder_readings", "newest_frame",
                 "operating_minutes", "band1", "band2", "band3", "band4", "band5", "lifted_mass"})
            ASSERT_TRUE(exec(*a, ("ALTER TABLE readouts DROP COLUMN " + std::string(column)).c_str()))
                << column;
        ASSERT_TRUE(exec(*a, "UPDATE schema_version SET version = 1"));
    }
    {
        auto a = openArchive();
        ASSERT_TRUE(a);
        EXPECT_EQ(scalar(*a, "SELECT version FROM schema_version"), kSchemaVersion);
        EXPECT_TRUE(exec(*a, "DROP INDEX readouts_by_crane"));  // it was made again
        EXPECT_TRUE(exec(*a, "CREATE INDEX readouts_by_crane ON readouts (crane_id, reading_moment)"));
        EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 1);
        // Counted anew from the stored data file.
        EXPECT_EQ(scalar(*a, "SELECT overload_episodes FROM readouts"), 2);
        const auto readouts = a->readouts();
        ASSERT_TRUE(readouts && readouts->size() == 1);
        EXPECT_EQ(readouts->front().overloadEpisodes, 2);
        // The read-out kept is in the crane's log, and the log refuses to change.
        const auto log = a->log(readouts->front().craneId);
        ASSERT_TRUE(log && log->size() == 1);
        EXPECT_EQ(log->front().kind, LogKind::Reading);
        EXPECT_EQ(log->front().date, (base::DateTime {2022, 1, 1, 0, 0, 0}));
        EXPECT_NE(log->front().text.find(readouts->front().sha256.substr(0, 12)), std::string::npos);
        EXPECT_EQ(log->front().text.find(readouts->front().sha256.substr(0, 13)), std::string::npos);
        EXPECT_FALSE(exec(*a, "UPDATE crane_log SET text = 'x'"));
        EXPECT_FALSE(exec(*a, "DELETE FROM crane_log"));
        EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM crane_log"), 1);
        ASSERT_TRUE(exec(*a, "UPDATE schema_version SET version = 99"));
        std::string error;
        error = Archive::open(location, OpenMode::CreateIfMissing).error();
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find("более новой программой"), std::string::npos) << error;
        EXPECT_NE(error.find("99"), std::string::npos) << error;
        // Left as it was.
        EXPECT_EQ(scalar(*a, "SELECT version FROM schema_version"), 99);
        EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 1);
    }
}

TEST_P(ArchiveStore, ASchema5ArchiveStartsItsLedgerWithEverythingItHolds)
{
    folder.write("a.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    folder.write("b.nkp", craneReadout(2, "КС", "1", "01.03.2022 10:00", "2", 6));
    {
        auto a = openArchive();
        ASSERT_TRUE(a);
        ASSERT_EQ(importFiles(*a, {folder.path("a.nkp"), folder.path("b.nkp")}).added, 2);
        ASSERT_TRUE(test::execAll(databaseOf(*a), test::backToSchema5(a->postgres(), 6)));
    }
    auto a = openArchive();
    ASSERT_TRUE(a);
    EXPECT_EQ(scalar(*a, "SELECT version FROM schema_version"), kSchemaVersion);
    // Two read-outs, three log entries (a new limiter) and the settings kept.
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM ledger"), 2 + 3 + 1);
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM ledger WHERE kind = 'readout' AND id < 3"), 2);
    EXPECT_EQ(a->craneSettings(1)->readingMonths, 6);
    const auto readouts = a->readouts();
    ASSERT_TRUE(readouts && readouts->size() == 2);
    for (const ArchivedReadout& r : *readouts)
        EXPECT_EQ(r.signature, signing::SignatureStatus::Missing);
    EXPECT_FALSE(exec(*a, "UPDATE readouts SET owner = 'x'"));
    EXPECT_FALSE(exec(*a, "DELETE FROM ledger"));
    // The settings' row, byte for byte, chained to the row before; the first after 64 zeros.
    QSqlQuery q(databaseOf(*a));
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT l.canonical, l.previous_hash, l.hash, s.changed_at FROM ledger l "
                              "JOIN crane_settings s ON s.id = l.ref WHERE l.kind = 'settings'"))
        && q.next());
    const std::string canonical = q.value(0).toString().toStdString();
    const std::string previous = q.value(1).toString().toStdString();
    EXPECT_EQ(canonical,
        "kind=settings\nid=1\ncrane_id=1\nreading_months=6\npartial_months=12\nfull_months=36\n"
        "service_life_years=\\N\nchanged_at="
            + q.value(3).toString().toStdString() + "\n");
    const std::string message = previous + canonical;
    EXPECT_EQ(q.value(2).toString().toStdString(),
        signing::sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size())));
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM ledger WHERE previous_hash = hash"), 0);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT previous_hash FROM ledger ORDER BY id LIMIT 1")) && q.next());
    EXPECT_EQ(q.value(0).toString().toStdString(), std::string(64, '0'));
    q.finish();
    const auto [status, out] = shell("'" NKP_TOOL_PATH "' archive verify '" + location + "'");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("архив не изменён: строк реестра 6, считываний 2"), std::string::npos) << out;
    EXPECT_NE(out.find("нет 2,"), std::string::npos) << out;
    // SQLite reads the tables from the index alone, never past the stored files.
    if (!a->postgres()) {
        for (const QString& order :
            {QStringLiteral("ORDER BY crane_id, id"), QStringLiteral("WHERE crane_id = 1 ORDER BY id")}) {
            ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT %1 FROM readouts %2")
                                   .arg(summaryColumns().join(QStringLiteral(", ")), order))
                && q.next());
            EXPECT_TRUE(q.value(3).toString().contains(QStringLiteral("COVERING INDEX readouts_summary")))
                << q.value(3).toString().toStdString();
        }
    }
}

TEST_P(ArchiveStore, TwoImportersAtOnceAddEveryReadoutOnce)
{
    generator::HistoryOptions options;
    options.seed = 3;
    options.count = 24;
    for (const auto& r : generator::generateHistory(options))
        folder.write("h/" + r.fileName, r.bytes);
    // Both start on a fresh archive, so that creating it races too.
    const std::string tool
        = "'" NKP_TOOL_PATH "' archive import '" + location + "' '" + folder.path("h") + "'";
    const std::string out1 = folder.path("out1"), out2 = folder.path("out2");
    const auto [status, ignored]
        = shell("LC_ALL=C.UTF-8 sh -c \"(" + tool + " >'" + out1 + "' 2>&1; echo $? >>'" + out1 + "') & ("
            + tool + " >'" + out2 + "' 2>&1; echo $? >>'" + out2 + "') & wait\"");
    ASSERT_EQ(status, 0);
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    const std::string r1 = read(out1), r2 = read(out2);
    EXPECT_EQ(r1.substr(r1.size() - 2), "0\n") << r1;
    EXPECT_EQ(r2.substr(r2.size() - 2), "0\n") << r2;
    EXPECT_EQ(countAfter(r1, "добавлено: ") + countAfter(r2, "добавлено: "), 24) << r1 << r2;
    EXPECT_EQ(countAfter(r1, "уже в архиве: ") + countAfter(r2, "уже в архиве: "), 24) << r1 << r2;
    auto a = openArchive();
    ASSERT_TRUE(a);
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 24);
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM cranes"), 1);
    // Appends that raced still make one unbroken chain.
    const auto checked = a->verify();
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_FALSE(checked->problem) << *checked->problem;
    EXPECT_EQ(checked->ledgerRows, 48);
}

TEST_P(ArchiveStore, CancelKeepsTheReadoutsAddedAndTheNextImportAddsTheRest)
{
    generator::HistoryOptions options;
    options.seed = 5;
    options.count = 20;
    std::vector<std::string> files;
    for (const auto& r : generator::generateHistory(options))
        files.push_back(folder.write("h/" + r.fileName, r.bytes));
    auto a = openArchive();
    ASSERT_TRUE(a);
    std::atomic<bool> cancel {false};
    int last = 0;
    const ImportReport cut = importFiles(
        *a, files,
        [&](int done, int) {
            last = done;
            if (done == 6)
                cancel = true;
        },
        &cancel);
    EXPECT_TRUE(cut.cancelled);
    EXPECT_EQ(last, 6);
    EXPECT_EQ(cut.added, 6);
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 6);
    const ImportReport rest = importFiles(*a, files);
    EXPECT_FALSE(rest.cancelled);
    EXPECT_EQ(rest.added, 14);
    EXPECT_EQ(rest.alreadyThere, 6);
}

TEST_P(ArchiveStore, ReadoutsKeptByAnOlderProgramStillComeBack)
{
    // An older program kept the data file as qCompress bytes.
    const auto file = craneReadout(1, "КС-55713", "77", "01.01.2022 10:00", "1111", 1000);
    folder.write("f.nkp", file);
    auto a = openArchive();
    ASSERT_TRUE(a);
    ASSERT_EQ(importFiles(*a, {folder.path("f.nkp")}).added, 1);
    ASSERT_TRUE(test::dropTriggers(databaseOf(*a)));
    QSqlQuery q(databaseOf(*a));
    ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE readouts SET data = ?")));
    q.addBindValue(
        qCompress(reinterpret_cast<const uchar*>(file.data()), static_cast<qsizetype>(file.size()), 1));
    ASSERT_TRUE(q.exec());
    const auto readouts = a->readouts();
    ASSERT_TRUE(readouts && readouts->size() == 1);
    std::string error;
    const auto back = a->dataFile(readouts->front().sha256);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, file);
    EXPECT_EQ(importFiles(*a, {folder.path("f.nkp")}).alreadyThere, 1);
}

// Texts of read-outs and file names, also in rows another user put into a
// shared archive, reach the terminal with their controls shown ("\x1b"):
// every printed column of import, cranes and history, and the messages.
TEST_P(ArchiveStore, TextsReachTheTerminalWithTheirControlsShown)
{
    const std::string clear = "\x1b[2J", clip = "\x1b]52;c;SGk=\x07";
    auto f = craneReadout(1, "K" + clear, "7" + clip.substr(0, 7), clear + "01.01.2022", "1" + clear, 10);
    f = test::withText(std::move(f), recorder::IdField::CraneOwner, clip + clear);
    folder.write("in/e" + clear + ".nkp", f);
    folder.write("in/u" + clip + ".nkp", craneReadout(2, "K" + clear, "", "01.02.2022 10:00", "2", 20));
    folder.write("in/bad" + clear + ".nkp", std::vector<std::uint8_t>(10, 1));
    const std::string a = "'" + location + "' ", model = " \"$(printf 'K\\033[2J')\" ";
    const std::string shownClear = "\\x1b[2J", shownClip = "\\x1b]52;c;SGk=\\x07";
    const struct {
        std::string args;
        std::vector<std::string> shown;
    } cases[] = {
        {"archive import " + a + "'" + folder.path("in") + "'",
            {"/bad" + shownClear + ".nkp: слишком короткий"}},
        {"archive cranes " + a,
            {"K" + shownClear + ";\"7\\x1b]52;c;\";\"" + shownClip + shownClear + "\";1;" + shownClear
                    + "01.01.2022;",
                "файл u" + shownClip + ".nkp"}},
        {"archive history " + a + model + "\"$(printf '7\\033]52;c;')\"",
            {shownClear + "01.01.2022;1" + shownClear + ";", ";e" + shownClear + ".nkp"}},
        {"archive history " + a + model + "8", {"no crane K" + shownClear + " \"8\""}},
        {"archive history " + a + model + "x --csv ''", {}},
    };
    for (const auto& c : cases) {
        const test::ToolOutput run = test::runTool(c.args);
        EXPECT_EQ(run.out.find_first_of("\x1b\x07"), std::string::npos) << c.args << "\n" << run.out;
        EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << c.args << "\n" << run.err;
        for (const std::string& text : c.shown)
            EXPECT_NE((run.out + run.err).find(text), std::string::npos) << c.args << ": " << text << "\n"
                                                                         << run.out << run.err;
    }
    // A CSV file keeps the texts as they are.
    ASSERT_EQ(test::runTool("archive cranes " + a + "--csv '" + folder.path("c.csv") + "'").status, 0);
    std::ifstream csv(folder.path("c.csv"), std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(csv), {}).find(clip + clear), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, ArchiveStore, ::testing::Values(Backend::Sqlite, Backend::Postgres),
    [](const auto& info) { return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL"; });

TEST(ArchiveSqlite, FullArchiveFailsCleanlyAndWritesNothing)
{
    TempFolder folder;
    const std::string location = folder.path("archive.sqlite");
    std::string error;
    auto opened = Archive::open(location, OpenMode::CreateIfMissing);
    ASSERT_TRUE(opened) << opened.error();
    auto& a = *opened;
    folder.write("a.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    folder.write("b.nkp", craneReadout(2, "КС", "1", "01.03.2022 10:00", "1", 9));
    folder.write("c.nkp", craneReadout(3, "КС", "2", "01.03.2022 10:00", "1", 9));
    EXPECT_EQ(importFiles(*a, {folder.path("a.nkp")}).added, 1);
    // No page more than it has now: the next read-out does not fit.
    const long long pages = scalar(*a, "PRAGMA page_count");
    ASSERT_GT(pages, 0);
    ASSERT_TRUE(exec(*a, ("PRAGMA max_page_count = " + std::to_string(pages)).c_str()));
    const ImportReport full = importFiles(*a, {folder.path("b.nkp"), folder.path("c.nkp")});
    ASSERT_TRUE(full.writeFailure);
    EXPECT_EQ(full.added, 0);
    const std::string writeError = full.writeFailure->text();
    EXPECT_NE(writeError.find("b.nkp"), std::string::npos) << writeError;
    EXPECT_NE(writeError.find("full"), std::string::npos) << writeError;
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 1);
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM cranes"), 1);
    // Room again: both go in.
    ASSERT_TRUE(exec(*a, "PRAGMA max_page_count = 1000000"));
    EXPECT_EQ(importFiles(*a, {folder.path("b.nkp"), folder.path("c.nkp")}).added, 2);
}

TEST(ArchiveSqlite, ReadOnlyArchiveIsListedButNotWritten)
{
    TempFolder folder;
    const std::string location = folder.path("ro/archive.sqlite");
    folder.write("a.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    folder.write("b.nkp", craneReadout(2, "КС", "1", "01.03.2022 10:00", "1", 9));
    {
        std::string error;
        auto opened = Archive::open(location, OpenMode::CreateIfMissing);
        ASSERT_TRUE(opened) << opened.error();
        auto& a = *opened;
        EXPECT_EQ(importFiles(*a, {folder.path("a.nkp")}).added, 1);
        ASSERT_TRUE(exec(*a, "PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    ::chmod(location.c_str(), 0444);
    ::chmod(folder.path("ro").c_str(), 0555);
    if (::geteuid() == 0) {
        // Root writes anything: the importer runs as an ordinary user.
        const auto [status, out]
            = shell("cd / && setpriv --reuid=nobody --regid=nogroup --clear-groups '" NKP_TOOL_PATH
                    "' archive import '"
                + location + "' '" + folder.path("b.nkp") + "' 2>&1");
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(out.find("только для чтения"), std::string::npos) << out;
        const auto [listed, csv]
            = shell("cd / && setpriv --reuid=nobody --regid=nogroup --clear-groups '" NKP_TOOL_PATH
                    "' archive cranes '"
                + location + "' 2>&1");
        EXPECT_EQ(listed, 0) << csv;
        EXPECT_NE(csv.find("\r\n"), std::string::npos);
    } else {
        std::string error;
        auto opened = Archive::open(location, OpenMode::CreateIfMissing);
        ASSERT_TRUE(opened) << opened.error();
        auto& a = *opened;
        EXPECT_TRUE(a->readOnly());
        const ImportReport r = importFiles(*a, {folder.path("b.nkp")});
        ASSERT_TRUE(r.writeFailure);
        EXPECT_NE(r.writeFailure->text().find("только для чтения"), std::string::npos);
    }
    ::chmod(folder.path("ro").c_str(), 0755);
    ::chmod(location.c_str(), 0644);
    std::string error;
    auto opened = Archive::open(location, OpenMode::CreateIfMissing);
    ASSERT_TRUE(opened) << opened.error();
    auto& a = *opened;
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 1);
}

TEST(ArchiveSqlite, ImportRunInTheOnlyThreadOfThePoolFinishes)
{
    // The window imports in a thread of the pool that also reads the files:
    // on a machine of one core that is the pool's only thread.
    TempFolder folder;
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(folder.write("f" + std::to_string(i) + ".nkp",
            craneReadout(static_cast<std::uint64_t>(10 + i), "КС", "1", "01.01.2022 10:00", "1", 5)));
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    const std::string location = folder.path("archive.sqlite");
    QFuture<int> added = QtConcurrent::run([&] {
        auto a = Archive::open(location, OpenMode::CreateIfMissing);
        return a ? importFiles(**a, files).added : -1;
    });
    EXPECT_EQ(added.result(), 5);
    pool->setMaxThreadCount(threads);
}

TEST(ArchiveSqlite, NoArchiveInAFileThatIsNone)
{
    TempFolder folder;
    folder.write("junk.sqlite", std::vector<std::uint8_t>(5000, 'x'));
    std::string error;
    error = Archive::open(folder.path("junk.sqlite"), OpenMode::CreateIfMissing).error();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(error.empty());
    error = Archive::open("postgresql://user:secret@host/db", OpenMode::CreateIfMissing).error();
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find("PGPASSWORD"), std::string::npos);
}

}  // namespace

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the statements on a file of its own (SQLite's default DELETE journal).
void makeDatabase(const std::string& path, const std::vector<std::string>& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const std::string& s : statements)
            ASSERT_TRUE(q.exec(QString::fromStdString(s))) << s;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

const std::vector<std::string> kOurTables = {
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "CREATE TABLE cranes (id INTEGER PRIMARY KEY, model TEXT, number TEXT, own_file TEXT)",
    "CREATE TABLE readouts (id INTEGER PRIMARY KEY, data BLOB)",
};

std::vector<std::string> ourTablesWith(std::vector<std::string> more)
{
    std::vector<std::string> all = kOurTables;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

TEST(ArchiveSqlite, ForeignNewerAndDamagedDatabasesAreRefusedWithoutAByteChanged)
{
    const std::string ours = "PRAGMA application_id = " + std::to_string(kApplicationId);
    const struct {
        const char* name;
        std::vector<std::string> statements;
        const char* says;
    } cases[] = {
        {"another program's", {"CREATE TABLE notes (x TEXT)", "INSERT INTO notes VALUES ('keep')"},
            "не архив кранов"},
        {"another program's id",
            ourTablesWith({"PRAGMA application_id = 1234", "INSERT INTO schema_version VALUES (4)"}),
            "не архив кранов"},
        {"newer", ourTablesWith({ours, "INSERT INTO schema_version VALUES (7)"}), "более новой программой"},
        {"newer without id", ourTablesWith({"INSERT INTO schema_version VALUES (8)"}), "версия схемы 8"},
        {"text version", ourTablesWith({ours, "INSERT INTO schema_version VALUES ('четыре')"}), "повреждена"},
        {"huge version", ourTablesWith({ours, "INSERT INTO schema_version VALUES (4294967300)"}),
            "повреждена"},
        {"negative version", ourTablesWith({ours, "INSERT INTO schema_version VALUES (-4)"}), "повреждена"},
        {"no version", ourTablesWith({ours}), "повреждена"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.path("a.sqlite");
        makeDatabase(path, c.statements);
        const std::string before = fileBytes(path);
        for (const OpenMode mode : {OpenMode::Existing, OpenMode::CreateIfMissing}) {
            std::string error;
            error = Archive::open(path, mode).error();
            EXPECT_FALSE(error.empty()) << c.name;
            EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        }
        folder.write("f.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
        const auto [status, out]
            = shell("'" NKP_TOOL_PATH "' archive import '" + path + "' '" + folder.path("f.nkp") + "' 2>&1");
        EXPECT_EQ(status, 1) << c.name << out;
        EXPECT_EQ(fileBytes(path), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
    }
}

TEST(ArchiveSqlite, OnlyAnImportMakesAnArchiveAndEveryArchiveSaysWhoseItIs)
{
    TempFolder folder;
    const std::string path = folder.path("Архив/archive.sqlite");
    const std::string tool = "'" NKP_TOOL_PATH "' archive ";
    for (const std::string& reading : {"cranes '" + path + "'", "history '" + path + "' КС 1",
             "export '" + path + "' " + std::string(64, 'a') + " '" + folder.path("x.nkp") + "'"}) {
        const auto [status, out] = shell(tool + reading + " 2>&1");
        EXPECT_EQ(status, 1) << reading;
        EXPECT_NE(out.find("архив не найден: " + path), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(folder.dir / "Архив")) << reading;
    }
    std::string error;
    // An empty file is an empty database: a new archive only for an import.
    folder.write("empty.sqlite", std::vector<std::uint8_t> {});
    error = Archive::open(folder.path("empty.sqlite"), OpenMode::Existing).error();
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find("архив не найден"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(folder.path("empty.sqlite")), 0u);

    folder.write("f.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    ASSERT_EQ(shell(tool + "import '" + path + "' '" + folder.path("f.nkp") + "'").first, 0);
    {
        auto opened = Archive::open(path, OpenMode::Existing);
        ASSERT_TRUE(opened) << opened.error();
        auto& a = *opened;
        EXPECT_EQ(scalar(*a, "PRAGMA application_id"), kApplicationId);
        // As an older program left it: without the id.
        ASSERT_TRUE(exec(*a, "PRAGMA application_id = 0"));
    }
    auto opened = Archive::open(path, OpenMode::Existing);
    ASSERT_TRUE(opened) << opened.error();
    auto& a = *opened;
    EXPECT_EQ(scalar(*a, "PRAGMA application_id"), kApplicationId);
    EXPECT_EQ(scalar(*a, "SELECT COUNT(*) FROM readouts"), 1);
}

TEST(ArchiveSqlite, AnArchiveWithoutWritePermissionIsNotWrittenEvenByTheSuperuser)
{
    TempFolder folder;
    const std::string path = folder.path("archive.sqlite");
    folder.write("a.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    folder.write("b.nkp", craneReadout(2, "КС", "1", "01.03.2022 10:00", "1", 9));
    ASSERT_EQ(
        shell("'" NKP_TOOL_PATH "' archive import '" + path + "' '" + folder.path("a.nkp") + "'").first, 0);
    ::chmod(path.c_str(), 0444);
    const std::string before = fileBytes(path);
    const auto [status, out]
        = shell("'" NKP_TOOL_PATH "' archive import '" + path + "' '" + folder.path("b.nkp") + "' 2>&1");
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("только для чтения"), std::string::npos) << out;
    EXPECT_EQ(fileBytes(path), before);
    const auto [listed, csv] = shell("'" NKP_TOOL_PATH "' archive cranes '" + path + "'");
    EXPECT_EQ(listed, 0);
    EXPECT_NE(csv.find("КС;1;"), std::string::npos) << csv;
    ::chmod(path.c_str(), 0644);
}

TEST(ArchiveSqlite, StoredNumbersThatAreNoNumbersAreShownDamaged)
{
    TempFolder folder;
    const std::string path = folder.path("archive.sqlite");
    folder.write("a.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5000));
    folder.write("b.nkp", craneReadout(2, "КС", "1", "01.03.2022 10:00", "1", 6000));
    std::string error;
    auto opened = Archive::open(path, OpenMode::CreateIfMissing);
    ASSERT_TRUE(opened) << opened.error();
    auto& a = *opened;
    ASSERT_EQ(importFiles(*a, {folder.path("a.nkp"), folder.path("b.nkp")}).added, 2);
    ASSERT_TRUE(test::dropTriggers(databaseOf(*a)));
    for (const char* stored : {"'NaN'", "1e999", "-1e999", "'пять'"}) {
        ASSERT_TRUE(exec(*a,
            (std::string("UPDATE readouts SET characteristic = ") + stored
                + " WHERE reading_moment LIKE '2022-03%'")
                .c_str()))
            << stored;
        auto readouts = a->readouts();
        ASSERT_TRUE(readouts) << readouts.error();
        const auto rows = craneRows(std::move(*readouts));
        ASSERT_EQ(rows.size(), 1u);
        for (const CraneColumn c :
            {CraneColumn::Accumulated, CraneColumn::ResourcePercent, CraneColumn::Forecast})
            EXPECT_EQ(craneCellText(rows[0], c, ','), "повреждено") << stored;
        EXPECT_FALSE(craneCellNumber(rows[0], CraneColumn::Accumulated)) << stored;
        EXPECT_EQ(historyCellText(rows[0], 1, HistoryColumn::Characteristic, ','), "повреждено") << stored;
        // The sound read-out keeps its own values.
        EXPECT_EQ(historyCellText(rows[0], 0, HistoryColumn::Characteristic, ','), "5000,0") << stored;
    }
    // A text holding the byte Windows-1251 leaves undefined comes back as
    // that byte (shown as U+FFFD), not as a question mark.
    ASSERT_TRUE(exec(*a, "UPDATE readouts SET owner = 'a' || char(65533)"));
    auto readouts = a->readouts();
    ASSERT_TRUE(readouts) << readouts.error();
    EXPECT_EQ(readouts->at(0).owner, "a\x98");
}

TEST(ArchivePostgres, TablesTheUserMayNotReadGiveTheServersCause)
{
    if (!server().skipReason().empty())
        GTEST_SKIP() << server().skipReason();
    ASSERT_TRUE(server().available()) << server().error();
    const std::string owner = server().createDatabase("archive_rights");
    TempFolder folder;
    folder.write("f.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    ASSERT_EQ(
        shell("'" NKP_TOOL_PATH "' archive import '" + owner + "' '" + folder.path("f.nkp") + "'").first, 0);
    ASSERT_TRUE(server().execute("archive_rights", "CREATE ROLE stranger LOGIN"));
    std::string error;
    for (const OpenMode mode : {OpenMode::Existing, OpenMode::CreateIfMissing}) {
        error = Archive::open(server().url("archive_rights", "stranger"), mode).error();
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find("нет прав на таблицу"), std::string::npos) << error;
        EXPECT_NE(error.find("permission denied for table schema_version"), std::string::npos) << error;
        EXPECT_EQ(error.find("already exists"), std::string::npos) << error;
    }
    // Allowed the version only: the read-outs' table names the cause in turn.
    ASSERT_TRUE(server().execute("archive_rights", "GRANT SELECT ON schema_version TO stranger"));
    auto opened = Archive::open(server().url("archive_rights", "stranger"), OpenMode::Existing);
    ASSERT_TRUE(opened) << opened.error();
    auto& a = *opened;
    const auto readouts = a->readouts();
    EXPECT_FALSE(readouts);
    error = readouts.error();
    EXPECT_NE(error.find("нет прав на таблицу"), std::string::npos) << error;
    EXPECT_NE(error.find("readouts"), std::string::npos) << error;
}

TEST(ArchivePostgres, TwoWritersOfOneCranesLogBothKeepTheirEntriesInOrder)
{
    if (!server().skipReason().empty())
        GTEST_SKIP() << server().skipReason();
    ASSERT_TRUE(server().available()) << server().error();
    const std::string location = server().createDatabase("archive_log_writers");
    TempFolder folder;
    folder.write("f.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    ASSERT_EQ(
        shell("'" NKP_TOOL_PATH "' archive import '" + location + "' '" + folder.path("f.nkp") + "'").first,
        0);
    constexpr int kEach = 25;
    // Each writer on a connection of its own, adding at the same time.
    const auto write = [&location](const std::string& who) {
        auto a = Archive::open(location, OpenMode::Existing);
        if (!a)
            return a.error();
        const auto cranes = (*a)->cranes();
        if (!cranes)
            return cranes.error();
        for (int i = 0; i < kEach; ++i) {
            const auto added = (*a)->addLogEntry({cranes->front().id, {2023, 1, 1, 0, 0, 0}, LogKind::Note,
                who + std::to_string(i), {who, {}}, {}});
            if (!added)
                return added.failure().text();
        }
        return std::string();
    };
    auto first = QtConcurrent::run(write, std::string("A"));
    auto second = QtConcurrent::run(write, std::string("B"));
    EXPECT_EQ(first.result(), "");
    EXPECT_EQ(second.result(), "");
    auto opened = Archive::open(location, OpenMode::Existing);
    ASSERT_TRUE(opened) << opened.error();
    auto& a = *opened;
    const auto log = a->log(a->cranes()->front().id);
    ASSERT_TRUE(log && log->size() == 1 + 2 * kEach);
    std::map<std::string, int> next;
    for (std::size_t i = 0; i < log->size(); ++i) {
        const LogEntry& e = (*log)[i];
        EXPECT_EQ(e.number, static_cast<int>(i) + 1);
        if (i == 0)
            continue;
        // Each writer's entries in the order it added them.
        EXPECT_EQ(e.text, e.author.name + std::to_string(next[e.author.name]++));
    }
    EXPECT_EQ(next["A"], kEach);
    EXPECT_EQ(next["B"], kEach);
    const auto checked = a->verify();
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_FALSE(checked->problem) << *checked->problem;
}

// Engineers get a role that may only add and read: every command works
// under it, and neither it nor the owner can change or remove evidence.
TEST(ArchivePostgres, ARoleOfInsertAndSelectOnlyWorksAndTheServerRefusesChanges)
{
    if (!server().skipReason().empty())
        GTEST_SKIP() << server().skipReason();
    ASSERT_TRUE(server().available()) << server().error();
    const std::string owner = server().createDatabase("archive_engineer");
    TempFolder folder;
    folder.write("a.nkp", craneReadout(1, "КС", "1", "01.01.2022 10:00", "1", 5));
    folder.write("b.nkp", craneReadout(2, "КС", "1", "01.03.2022 10:00", "1", 6));
    // A new crane, and a's image under another crane's number.
    folder.write("c.nkp", craneReadout(3, "КС", "2", "01.03.2022 10:00", "1", 6));
    folder.write("d.nkp", craneReadout(1, "КС", "9", "01.01.2022 10:00", "1", 5));
    const auto tool = [](const std::string& args) { return shell("'" NKP_TOOL_PATH "' " + args + " 2>&1"); };
    ASSERT_EQ(tool("archive import '" + owner + "' '" + folder.path("a.nkp") + "'").first, 0);
    for (const char* grant :
        {"CREATE ROLE engineer LOGIN", "GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO engineer",
            "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO engineer"})
        ASSERT_TRUE(server().execute("archive_engineer", grant)) << grant;
    const std::string engineer = "'" + server().url("archive_engineer", "engineer") + "'";
    ASSERT_EQ(tool("key new --signer Engineer '" + folder.path("e.key") + "'").first, 0);
    ASSERT_EQ(tool("sign '" + folder.path("b.nkp") + "' --key '" + folder.path("e.key") + "'").first, 0);
    for (const std::string& args : {"archive import " + engineer + " '" + folder.path("b.nkp") + "' '"
                 + folder.path("c.nkp") + "' '" + folder.path("d.nkp") + "'",
             "archive note " + engineer + " КС 1 --kind repair --date 01.04.2022 --text fixed",
             "archive set " + engineer + " КС 1 --reading-months 6",
             "archive trust " + engineer + " '" + folder.path("e.pub") + "'", "archive verify " + engineer}) {
        const auto [status, out] = tool(args);
        EXPECT_EQ(status, 0) << args << "\n" << out;
    }
    EXPECT_NE(tool("archive verify " + engineer).second.find("верна 1, нет 2"), std::string::npos);
    EXPECT_NE(tool("archive check " + engineer).second.find("тот же образ памяти"), std::string::npos);
    for (const std::string& who : {server().url("archive_engineer", "engineer"), owner}) {
        auto opened = Archive::open(who, OpenMode::Existing);
        ASSERT_TRUE(opened) << opened.error();
        for (const char* change : {"UPDATE readouts SET owner = 'x'", "DELETE FROM readouts WHERE id = 1",
                 "UPDATE ledger SET canonical = 'x'", "DELETE FROM ledger WHERE id = 1", "TRUNCATE ledger",
                 "TRUNCATE crane_log", "UPDATE crane_settings SET reading_months = 1"})
            EXPECT_FALSE(exec(**opened, change)) << who << ": " << change;
        EXPECT_EQ(scalar(**opened, "SELECT COUNT(*) FROM readouts"), 3);
    }
    EXPECT_EQ(tool("archive verify " + engineer).first, 0);
}

TEST(ArchiveAddress, PostgresAddressesInAnyCaseAndWithIpv6Hosts)
{
    const struct {
        const char* location;
        const char *user, *host, *database;
        int port;
    } good[] = {
        {"POSTGRESQL://u@[::1]:5432/db", "u", "::1", "db", 5432},
        {"postgres://u@[fe80::1%25eth0]/db", "u", "fe80::1%eth0", "db", -1},
        {"Postgresql://u@host:7/db", "u", "host", "db", 7},
        {"postgresql://%2Ftmp%2Fpg:5433/a%20b", "", "/tmp/pg", "a b", 5433},
        {"postgresql://[::1]/db", "", "::1", "db", -1},
    };
    for (const auto& g : good) {
        EXPECT_TRUE(isPostgresLocation(g.location)) << g.location;
        const auto a = parsePostgresAddress(g.location);
        ASSERT_TRUE(a) << g.location << ": " << a.error();
        EXPECT_EQ(a->user, g.user) << g.location;
        EXPECT_EQ(a->host, g.host) << g.location;
        EXPECT_EQ(a->database, g.database) << g.location;
        EXPECT_EQ(a->port, g.port) << g.location;
    }
    for (const char* bad : {"postgresql://u@[::1/db", "postgresql://u@[::1]x/db", "postgresql://u@h:99999/db",
             "postgresql://u@h:/db", "postgresql://u@h"}) {
        const auto a = parsePostgresAddress(bad);
        EXPECT_FALSE(a) << bad;
        EXPECT_FALSE(a.error().empty()) << bad;
    }
    EXPECT_FALSE(isPostgresLocation("archive.sqlite"));
    EXPECT_FALSE(isPostgresLocation("dir/postgresql://x"));
}

}  // namespace

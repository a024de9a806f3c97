/*
 * Exercises the SF_SOFT_BASE operating-system wrappers: local time conversion, events, threads,
 * the re-entrant tool mutex, and the CSFSystem shell, library and module-directory helpers. The
 * time tests run under UtcZone, so every expected second count is a UTC value. The event and
 * thread tests drive state changes from a second std::thread and use short timeouts. The shell
 * test swaps Qt's desktop URL handlers for a catcher object, so accepted requests are recorded and
 * nothing is launched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "SFEvent.h"
#include "SFLocalTime.h"
#include "SFSystem.h"
#include "SFThread.h"
#include "SFToolMutex.h"

using namespace SF_SOFT_BASE;

namespace {

// Sets the process time zone to UTC for each test and restores the previous TZ afterwards, so the
// expectations do not depend on the machine.
class UtcZone : public testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        m_saved = zone ? zone : "";
        // An unset TZ and an empty TZ both leave m_saved empty, so this flag decides whether
        // TearDown restores the variable or removes it.
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC0", 1);
        // The C library reads TZ only in tzset, so without this call later conversions would keep
        // the old zone.
        tzset();
    }
    void TearDown() override {
        if (m_hadZone)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_saved;
    bool m_hadZone = false;
};

}  // namespace

using SFLocalTimeTest = UtcZone;

TEST_F(SFLocalTimeTest, YearsFrom2038OnKeepTheirDate) {
    // Both results exceed 2147483647, so a conversion that passed through a signed 32-bit time
    // could not produce them.
    EXPECT_EQ(CSFLocalTime::MakeTime(2050, 1, 1, 0, 0, 0), 2524608000LL);
    EXPECT_EQ(CSFLocalTime::MakeTime(2038, 6, 1, 12, 30, 15), 2159008215LL);
    EXPECT_EQ(CSFLocalTime(2038, 6, 1, 12, 30, 15).GetTime(), 2159008215LL);

    const CSFLocalTime back(static_cast<int64_t>(2524608000LL));
    EXPECT_EQ(back.year, 2050);
    EXPECT_EQ(back.month, 1);
    EXPECT_EQ(back.day, 1);
    EXPECT_EQ(back.hour, 0);
}

TEST_F(SFLocalTimeTest, FieldsAndRejectedInput) {
    CSFLocalTime time;
    EXPECT_EQ(time.year, 0);
    time.SetTime(1700000000);  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(time.year, 2023);
    EXPECT_EQ(time.month, 11);
    EXPECT_EQ(time.day, 14);
    EXPECT_EQ(time.hour, 22);
    EXPECT_EQ(time.minute, 13);
    EXPECT_EQ(time.second, 20);
    EXPECT_EQ(time.GetTime(), 1700000000);

    // An out-of-range year, month or hour makes MakeTime return 0 rather than a normalised time.
    EXPECT_EQ(CSFLocalTime::MakeTime(1899, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(CSFLocalTime::MakeTime(2020, 13, 1, 0, 0, 0), 0);
    EXPECT_EQ(CSFLocalTime::MakeTime(2020, 1, 1, -1, 0, 0), 0);
    EXPECT_EQ(CSFLocalTime::MakeTime(3001, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(CSFLocalTime(1969, 12, 31, 0, 0, 0).GetTime(), 0);  // before 1970

    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // This is read after std::time, so it may equal that value or be up to two seconds later, but
    // never earlier.
    const int64_t current = CSFLocalTime::GetCurrentLocalTime().GetTime();
    EXPECT_LE(now, current);
    EXPECT_LE(current - now, 2);
}

TEST(SFEvent, WaitResultsAndResetModes) {
    CSFEvent never;
    EXPECT_EQ(never.Wait(-1), -1);
    EXPECT_EQ(never.Set(), 0);

    CSFEvent automatic;
    // The first argument picks automatic reset and the second an initially set state, as the waits
    // that follow show.
    ASSERT_EQ(automatic.Create(1, 0), 1);
    EXPECT_EQ(automatic.Wait(0), 0);
    // 258 is the result of a wait that ends with the event still unset.
    EXPECT_EQ(automatic.Wait(0), 258);  // the first wait consumed it

    CSFEvent manual;
    ASSERT_EQ(manual.Create(0, 1), 1);
    EXPECT_EQ(manual.Wait(1), 258);
    std::thread setter([&] { manual.Set(); });
    EXPECT_EQ(manual.Wait(-1), 0);
    setter.join();
    // A manual-reset event stays set after a successful wait until Reset is called.
    EXPECT_EQ(manual.Wait(0), 0);  // stays set
    manual.Reset();
    EXPECT_EQ(manual.Wait(0), 258);
    EXPECT_EQ(manual.Close(), 1);
    EXPECT_EQ(manual.Wait(0), -1);
}

namespace {

// Shared between a test and its worker: the worker counts its runs, stores its kernel thread id,
// then blocks on release until the test sets it.
struct ThreadProbe {
    std::atomic<int> runs{0};
    std::atomic<uint32_t> threadId{0};
    CSFEvent release;
};

uint32_t ProbeRoutine(void* parameter) {
    auto* probe = static_cast<ThreadProbe*>(parameter);
    probe->threadId = static_cast<uint32_t>(gettid());
    ++probe->runs;
    probe->release.Wait(-1);
    return 0;
}

}  // namespace

TEST(SFThread, CreateRunsOnceAndWaitJoins) {
    ThreadProbe probe;
    // The event is manual-reset and starts unset, so the worker stays blocked and IsRunning stays
    // true until release is set.
    probe.release.Create(0, 1);
    CSFThread thread;
    EXPECT_EQ(thread.Wait(0), -1);
    uint32_t id = 0;
    ASSERT_EQ(thread.Create(0, ProbeRoutine, &probe, 0, &id), 1);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_NE(id, static_cast<uint32_t>(gettid()));
    // A second Create while the thread still runs returns 1 but starts nothing, which is why runs
    // is still 1 below.
    EXPECT_EQ(thread.Create(0, ProbeRoutine, &probe, 0, nullptr), 1);  // running: starts nothing
    EXPECT_EQ(thread.Wait(0), 258);
    probe.release.Set();
    EXPECT_EQ(thread.Wait(-1), 0);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(probe.runs.load(), 1);
    EXPECT_EQ(probe.threadId.load(), id);
}

TEST(SFThread, StackSizeIsHonouredOrRefused) {
    ThreadProbe probe;
    // The event is created already set, so each worker returns at once and Wait(-1) cannot hang.
    probe.release.Create(1, 1);
    CSFThread small;
    ASSERT_EQ(small.Create(256 * 1024, ProbeRoutine, &probe, 0, nullptr), 1);
    EXPECT_EQ(small.Wait(-1), 0);

    CSFThread refused;
    // A negative stack size makes Create return 0 before any routine runs.
    EXPECT_EQ(refused.Create(-1, ProbeRoutine, &probe, 0, nullptr), 0);
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_EQ(probe.runs.load(), 1);
}

TEST(SFToolMutex, EarlyUnlockDoesNotLeaveTheSectionTwice) {
    CSFToolMutex mutex;
    mutex.Lock();  // held once outside the scoped lock
    {
        CSFToolAutoMutexLock lock(mutex);  // re-entered
        // The scoped lock's destructor must not unlock a second time after this. If it did, the
        // outer hold would be released and the other thread's TryLock would succeed.
        lock.Unlock();
    }
    std::atomic<int> taken{-1};
    std::thread other([&] { taken = mutex.TryLock(); });
    other.join();
    EXPECT_EQ(taken.load(), 0);  // still held by the outer Lock
    mutex.Unlock();
    std::thread again([&] {
        taken = mutex.TryLock();
        if (taken) mutex.Unlock();
    });
    again.join();
    EXPECT_EQ(taken.load(), 1);
}

namespace {

// Catches what the desktop would be asked to open, so that nothing is launched.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace

TEST(SFSystem, ShellOpenTakesExistingFilesAndWebLinksOnly) {
    UrlCatcher catcher;
    // While these handlers are set, QDesktopServices::openUrl hands file, http and https URLs to
    // the catcher's open slot.
    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::setUrlHandler(scheme, &catcher, "open");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString manual = dir.filePath(QStringLiteral("Operation Manual.pdf"));
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(CSFSystem::ShellOpen(manual.toUtf8().constData()), 1);
    EXPECT_EQ(CSFSystem::ShellOpen("https://example.com/support?a=1"), 1);
    // The scheme matches regardless of case, and the caught URL keeps example.com as its host.
    EXPECT_EQ(CSFSystem::ShellOpen("HTTP://example.com"), 1);

    // Each entry is refused before reaching the handler: null, empty, a missing path, text after a
    // file name, other schemes, a file URL, and a URL with no host.
    const char* refused[] = {
        nullptr,
        "",
        "/nonexistent/manual.pdf",
        "manual.pdf; rm -rf /",
        "ftp://example.com/x",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "http://",
    };
    for (const char* path : refused) EXPECT_EQ(CSFSystem::ShellOpen(path), 0) << (path ? path : "(null)");
    EXPECT_EQ(CSFSystem::ShellOpen(dir.path().toUtf8().constData()), 0);  // a folder

    for (const char* scheme : {"file", "http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(catcher.urls.size(), 3u);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(manual));
    EXPECT_EQ(catcher.urls[1].toString(), QStringLiteral("https://example.com/support?a=1"));
    EXPECT_EQ(catcher.urls[2].host(), QStringLiteral("example.com"));
}

TEST(SFSystem, LoadLibraryTakesAbsoluteSharedObjectsOnly) {
    // Only absolute paths ending in exactly lower-case .so are tried; relative names, .SO,
    // versioned names and .dll all give null.
    for (const char* path : {"", "libm.so", "/usr/lib/libm.SO", "/usr/lib/libm.so.6", "/usr/lib/x.dll"})
        EXPECT_EQ(CSFSystem::LoadLibrary(path), nullptr) << path;
    EXPECT_EQ(CSFSystem::LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(CSFSystem::LoadLibrary("/nonexistent/libnothing.so"), nullptr);
    EXPECT_EQ(CSFSystem::GetProcAddress(nullptr, "x"), nullptr);
    EXPECT_EQ(CSFSystem::FreeLibrary(nullptr), 0);
}

TEST(SFSystem, ModuleDirectoryKeepsTrailingSeparator) {
    char buffer[4096];
    CSFSystem::GetModuleDirectory(nullptr, buffer, sizeof buffer);
    const std::string expected = QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdString() + "/";
    EXPECT_EQ(std::string(buffer), expected);

    char tooSmall[4] = {'x', 'x', 'x', 'x'};
    CSFSystem::GetModuleDirectory(nullptr, tooSmall, sizeof tooSmall);
    // A buffer too short for the path is zero-filled, so the caller gets an empty string.
    EXPECT_EQ(std::string(tooSmall, sizeof tooSmall), std::string(4, '\0'));
}

#include "SFOsHelpersTest.moc"

/*
 * Runs the application object, its host and window centring against small recording subclasses,
 * with no real editor behind them. The application tests feed in a command line and compare the
 * log of virtual calls, so both the calls and their order are checked. The start and exit tests
 * read the reference counts of the mouse, key and drag services, which are shared across the
 * process and have to be back at zero afterwards. The host tests attach a host to a living
 * application and look at it through the global accessors. Centring runs on a headless backend
 * with a chosen work area.
 */
#include "framework/application/YmAccessors.h"
#include "framework/application/YmApplication.h"
#include "framework/application/YmHost.h"
#include "framework/application/YmMessageManager.h"
#include "native/window/HeadlessBackend.h"
#include "platform/VokFile.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Records every request the command line makes.
class RecordingApplication : public CYmApplication {
public:
    bool InitInstance() override
    {
        calls.push_back("InitInstance");
        return initInstance;
    }
    void ExitInstance() override { calls.push_back("ExitInstance"); }
    bool CommandOption(const char* option) override
    {
        // The text arrives without its dash: "-x" on the command line is logged as "option x".
        calls.push_back(std::string("option ") + option);
        return true;
    }
    bool OpenDocument(const char* path) override
    {
        calls.push_back(std::string("open ") + path);
        return openDocument;
    }
    bool OpenDocumentFile(CVokFile& file) override
    {
        char first = 0;
        // Reading one byte shows that the file is open for reading and stands at its start.
        file.Read(&first, 1);
        calls.push_back(std::string("file ") + first);
        return true;
    }
    using CYmApplication::SetHost;

    std::vector<std::string> calls;
    bool initInstance = true;
    bool openDocument = true;
};

class TestHost : public CYmHost {
public:
    int GetTimerInterval() override { return 30; }
    bool OnCreate() override
    {
        ++creates;
        return true;
    }
    void OnDestroy() override { ++destroys; }
    int creates = 0;
    int destroys = 0;
};

TEST(YmApplication, CommandLineBecomesOptionsAndDocumentRequestsInOrder)
{
    RecordingApplication application;
    // The first element is the program name; it must not turn up as a document request.
    application.SetCommandLine(std::vector<std::string>{"zt5-editor", "-x", "/tmp/a.t5a", "relative.t5s"});
    application.ProcessCommandLine();
    EXPECT_EQ(application.calls, (std::vector<std::string>{"option x", "open /tmp/a.t5a", "open relative.t5s"}));
}

TEST(YmApplication, DeclinedPathIsOfferedAsAnOpenFileOnlyWhenItOpens)
{
    TempDir dir;
    const std::string existing = dir.File("present.t5a");
    std::ofstream(existing) << "Z";
    RecordingApplication application;
    application.openDocument = false;
    application.SetCommandLine(std::vector<std::string>{"zt5-editor", existing, dir.File("missing.t5a")});
    application.ProcessCommandLine();
    // Both paths are declined by OpenDocument. The existing one comes back as an open file whose
    // first byte is Z, while the missing one ends after its declined request.
    EXPECT_EQ(application.calls, (std::vector<std::string>{"open " + existing, "file Z", "open " + dir.File("missing.t5a")}));
}

TEST(YmApplication, RefusedInitInstanceSkipsTheCommandLineAndGivesServicesBack)
{
    // The counts outlive a single test, so a reference left over from elsewhere would make the
    // later checks meaningless.
    ASSERT_EQ(VokGetMouseRefCount(), 0);
    RecordingApplication application;
    application.initInstance = false;
    application.SetCommandLine(std::vector<std::string>{"zt5-editor", "-x"});
    EXPECT_FALSE(application.Init());
    // The option "-x" is missing from the log because the refusal comes before the command line is
    // processed.
    EXPECT_EQ(application.calls, (std::vector<std::string>{"InitInstance"}));
    EXPECT_EQ(VokGetMouseRefCount(), 0);
    EXPECT_EQ(VokGetKey(), nullptr);
    EXPECT_EQ(VokGetOleRefCount(), 0);
}

TEST(YmApplication, ExitGivesBackEveryServiceReference)
{
    RecordingApplication application;
    ASSERT_TRUE(application.Init());
    // A successful start holds two mouse references but one drag and drop reference, and Exit has
    // to return both mouse references.
    EXPECT_EQ(VokGetMouseRefCount(), 2);
    EXPECT_NE(VokGetKey(), nullptr);
    EXPECT_EQ(VokGetOleRefCount(), 1);
    EXPECT_NE(VokGetDragSource(), nullptr);
    EXPECT_TRUE(application.Exit());
    EXPECT_EQ(VokGetOleRefCount(), 0);
    EXPECT_EQ(VokGetMouseRefCount(), 0);
    EXPECT_EQ(VokGetKey(), nullptr);
    EXPECT_EQ(application.calls.back(), "ExitInstance");
}

TEST(YmApplication, RegistrationFollowsTheObjectsLife)
{
    EXPECT_EQ(GetYmApplication(), nullptr);
    {
        RecordingApplication application;
        EXPECT_EQ(GetYmApplication(), &application);
    }
    EXPECT_EQ(GetYmApplication(), nullptr);
}

TEST(YmHost, TimerIntervalComesFromTheHostOrDefaultsTo50)
{
    EXPECT_EQ(GetYmTimerInterval(), 50);
    RecordingApplication application;
    EXPECT_EQ(GetYmTimerInterval(), 50);
    // The host is reference counted and lives on the heap. The test detaches it from the
    // application first and then gives up its own reference.
    auto* host = new TestHost();
    application.SetHost(host);
    EXPECT_EQ(GetYmTimerInterval(), 30);
    EXPECT_EQ(GetYmHost(), host);
    application.SetHost(nullptr);
    host->ReleaseRef();
}

TEST(YmHost, CreateMakesTheMessageManagerAndDestroyDropsIt)
{
    RecordingApplication application;
    auto* host = new TestHost();
    application.SetHost(host);
    EXPECT_EQ(GetYmMessageManager(), nullptr);
    ASSERT_TRUE(host->Create());
    EXPECT_EQ(host->creates, 1);
    ASSERT_NE(GetYmMessageManager(), nullptr);
    EXPECT_TRUE(GetYmMessageManager()->IsCreated());
    // Creating this host brings up the message manager alone; the data and timer accessors still
    // answer null.
    EXPECT_EQ(GetYmDataManager(), nullptr);
    EXPECT_EQ(GetYmTimerManager(), nullptr);
    host->Destroy();
    EXPECT_EQ(host->destroys, 1);
    EXPECT_EQ(GetYmMessageManager(), nullptr);
    application.SetHost(nullptr);
    host->ReleaseRef();
}

struct CentringCase {
    native::WindowRect area;
    int width, height;
    int x, y;
};

class Centring : public ::testing::TestWithParam<CentringCase> {};

TEST_P(Centring, KeepsTheWindowOnTheWorkArea)
{
    native::HeadlessBackend backend;
    native::ScopedWindowBackend installed(backend);
    backend.SetDesktopWorkArea(GetParam().area);
    // Starting at -1 shows that both coordinates are written, since no case expects that value.
    int x = -1, y = -1;
    GetCenteredWindowPosition(GetParam().width, GetParam().height, x, y);
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(y, GetParam().y);
}

// First case: (1024 - 300) / 2 = 362 and (738 - 200) / 2 = 269. In the last case x is (720 - 700)
// / 2 = 10, but y is 0 where plain centring would give 7.
INSTANTIATE_TEST_SUITE_P(
    Areas, Centring,
    ::testing::Values(CentringCase{{0, 0, 1024, 738}, 300, 200, 362, 269},
                      // Narrower than the window: never negative.
                      CentringCase{{0, 0, 200, 738}, 300, 200, 0, 269},
                      // The midpoint is measured from 0, the margins from the right and bottom edges.
                      CentringCase{{100, 50, 1124, 788}, 300, 200, 362, 269},
                      CentringCase{{0, 0, 720, 540}, 700, 526, 10, 0}));

}  // namespace

// The GL table's loading: the libraries and functions in their order, only the first missing
// piece reported, what a failed load leaves (nothing loaded, an empty table, a new try next time),
// and the system's own libraries.
#include "FakeGL.h"

#include "level/base/Messages.h"
#include "platform/gl/GLTable.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace mox::test {
namespace {

class GLTableTest : public ::testing::Test {
protected:
  void SetUp() override { ResetMessages(); }
  void TearDown() override { ResetMessages(); }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const std::string& l : RecordedMessages().lines)
      if (l.rfind("Warning: ", 0) == 0) out.push_back(l.substr(9));
    return out;
  }
  static bool TableFull() {
    bool full = true;
#define MOX_CHECK_ENTRY(R, name, params) full = full && GL.name != nullptr;
    MOX_GL_FUNCTIONS(MOX_CHECK_ENTRY)
    MOX_GLU_FUNCTIONS(MOX_CHECK_ENTRY)
#undef MOX_CHECK_ENTRY
    return full;
  }
  static bool TableEmpty() {
    bool empty = true;
#define MOX_CHECK_ENTRY(R, name, params) empty = empty && GL.name == nullptr;
    MOX_GL_FUNCTIONS(MOX_CHECK_ENTRY)
    MOX_GLU_FUNCTIONS(MOX_CHECK_ENTRY)
#undef MOX_CHECK_ENTRY
    return empty;
  }
  TFakeGLScope fake;
};

TEST_F(GLTableTest, LoadsBothLibrariesOnceAndFillsEveryEntry) {
  EXPECT_TRUE(LoadOpenGL());
  EXPECT_TRUE(TableFull());
  EXPECT_TRUE(LoadOpenGL());
  EXPECT_EQ(FakeGL().opened, (std::vector<std::string>{"libGL.so.1", "libGLU.so.1"}));
  EXPECT_TRUE(FakeGL().closed.empty());
  EXPECT_TRUE(Warnings().empty());
  // The table reaches the library's functions.
  GL.glBegin(GL_QUADS);
  EXPECT_EQ(FakeGL().log.back(), Call("glBegin", GL_QUADS));
}

// Each failure: its one warning, the libraries this call loaded freed, an empty table, and the
// next call trying again.
TEST_F(GLTableTest, ReportsTheFirstMissingPieceAndFreesWhatItLoaded) {
  struct TCase {
    std::set<std::string> libraries, functions;
    std::string warning;
    std::vector<std::string> opened, closed;
  };
  const TCase cases[] = {
      {{"libGL.so.1"}, {}, "Couldn't load libGL.so.1", {"libGL.so.1"}, {}},
      // Only the first missing function in the order of the table is named; GLU is not tried.
      {{},
       {"glViewport", "glTexGeniv", "gluLookAt"},
       "Couldn't find function glTexGeniv in libGL.so.1",
       {"libGL.so.1"},
       {"libGL.so.1"}},
      {{"libGLU.so.1"},
       {},
       "Couldn't load libGLU.so.1",
       {"libGL.so.1", "libGLU.so.1"},
       {"libGL.so.1"}},
      {{},
       {"gluUnProject", "gluLookAt"},
       "Couldn't find function gluLookAt in libGLU.so.1",
       {"libGL.so.1", "libGLU.so.1"},
       {"libGLU.so.1", "libGL.so.1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.warning);
    UnloadOpenGL();
    ResetMessages();
    FakeGL().opened.clear();
    FakeGL().closed.clear();
    FakeGL().missingLibraries = c.libraries;
    FakeGL().missingFunctions = c.functions;
    EXPECT_FALSE(LoadOpenGL());
    EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
    EXPECT_EQ(FakeGL().opened, c.opened);
    EXPECT_EQ(FakeGL().closed, c.closed);
    EXPECT_TRUE(TableEmpty());
    // Once the piece is there, the next call loads.
    FakeGL().missingLibraries.clear();
    FakeGL().missingFunctions.clear();
    EXPECT_TRUE(LoadOpenGL());
    EXPECT_TRUE(TableFull());
  }
}

// The system's libraries have every function of the table under its name.
TEST(GLTableSystemTest, FindsEveryFunctionInTheSystemLibraries) {
  void* gl = dlopen(kGLLibrary, RTLD_NOW | RTLD_LOCAL);
  void* glu = dlopen(kGLULibrary, RTLD_NOW | RTLD_LOCAL);
  const bool present = gl && glu;
  if (glu) dlclose(glu);
  if (gl) dlclose(gl);
  if (!present) GTEST_SKIP() << "libGL.so.1 or libGLU.so.1 is not installed";
  ResetMessages();
  UnloadOpenGL();
  SetGLResolver({});
  EXPECT_TRUE(LoadOpenGL());
  EXPECT_TRUE(RecordedMessages().lines.empty());
  EXPECT_NE(GL.gluUnProject, nullptr);
  EXPECT_NE(GL.glVertex3d, nullptr);
  UnloadOpenGL();
}

} // namespace
} // namespace mox::test

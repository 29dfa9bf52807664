// Files written through a channel replace their target only once complete:
// a process that ends on the way, or a writer left by an exception, leaves
// the earlier file and nothing beside it; a completed file keeps the mode of
// the one it replaces and replaces the file a symbolic link leads to.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "runtime/OutputChannel.h"
#include "runtime/OutputFile.h"
#include "support/FileText.h"
#include "support/SmallFileSystem.h"

namespace tarno {

namespace {

using testing::fileText;

class OutputFileTest : public ::testing::Test {
 protected:
  OutputFileTest() {
    char pattern[] = "/tmp/tarno-output-XXXXXX";
    dir = ::mkdtemp(pattern);
    std::ofstream(file()) << "earlier\n";
  }
  ~OutputFileTest() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string file() const { return dir + "/saved.flp"; }
  std::vector<std::string> names() const { return testing::SmallFileSystem::namesIn(dir); }

  std::string dir;
  OutputChannel channel;
};

// More than the file's buffer holds, so that some of it is on disk.
void writeMuch(OutputChannel& channel) {
  const std::string line(1000, 'x');
  for (int i = 0; i < 300; ++i) channel << line << "\n";
}

}  // namespace

TEST_F(OutputFileTest, ASaveCutShortBySignalOrExceptionLeavesTheEarlierFile) {
  EXPECT_EXIT(
      {
        ChannelToFile target(channel);
        if (!target.start(file())) std::_Exit(1);
        writeMuch(channel);
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(fileText(file()), "earlier\n");
  EXPECT_EQ(names(), std::vector<std::string>{"saved.flp"});

  try {
    ChannelToFile target(channel);
    ASSERT_TRUE(target.start(file()));
    writeMuch(channel);
    throw std::runtime_error("left half way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(channel.giveCurrentStream(), nullptr);
  EXPECT_EQ(fileText(file()), "earlier\n");
  EXPECT_EQ(names(), std::vector<std::string>{"saved.flp"});
}

TEST_F(OutputFileTest, ACompleteFileTakesThePlaceOfTheOneALinkLeadsTo) {
  ASSERT_EQ(::chmod(file().c_str(), 0640), 0);
  ASSERT_EQ(::symlink("saved.flp", (dir + "/link.flp").c_str()), 0);
  ChannelToFile target(channel);
  ASSERT_TRUE(target.start(dir + "/link.flp"));
  channel << "new\n";
  EXPECT_EQ(fileText(file()), "earlier\n");
  EXPECT_TRUE(target.finish());

  EXPECT_EQ(fileText(file()), "new\n");
  struct stat info {};
  ASSERT_EQ(::lstat((dir + "/link.flp").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(::stat(file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(names(), (std::vector<std::string>{"link.flp", "saved.flp"}));
}

}  // namespace tarno

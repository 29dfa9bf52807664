// Channels forward to their current stream object and keep a stack of the
// earlier ones; stream objects own their stream only when told to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

#include "support/ShellTestSupport.h"
#include "runtime/FLSysInteger.h"
#include "runtime/FLSysString.h"

namespace tarno {
namespace {

using testing::Capture;
using testing::HandlerState;
using testing::shownError;

// Each test gives an OutputChannel stream objects over string or file streams, writes through the
// channel and compares the text that arrived. The usual order is to create a stream object, pass
// it to setStream and then release the creator's reference, so that the channel alone keeps it
// alive. CountedStream raises this counter when it is destroyed, which lets a test see the moment
// the channel lets go. The last test drives the same operations through methodCall and captures
// what the shell channels print.
int streamsDestroyed = 0;

// A string stream object that counts its destruction.
struct CountedStream : FLSysOStreamImpl<std::ostringstream> {
  // The 0 leaves the string stream with the caller: the tests pass locals and read their text
  // after this object is gone.
  explicit CountedStream(std::ostringstream& text) : FLSysOStreamImpl<std::ostringstream>(text, 0) {}
  ~CountedStream() override { ++streamsDestroyed; }
};

// Opens the file anew on each call, so it shows only what has already left the writer's buffer. A
// file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(OutputChannel, WritesGoToTheCurrentStreamWithTheLibrarysFormatting) {
  std::ostringstream text;
  OutputChannel channel;
  channel << "dropped" << 1 << std::endl;  // no stream yet: nothing happens
  auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
  EXPECT_EQ(channel.setStream(stream), &channel);
  MemoryManager::release(stream);
  // The manipulators have to reach the underlying stream too: std::hex turns 255 into ff, and
  // without std::dec the 12 after it would come out as c.
  channel << "a" << 'b' << static_cast<short>(-3) << 42 << 7L << 1.5f << 2.25 << static_cast<unsigned char>('c')
          << static_cast<unsigned short>(9) << 10u << 11UL << std::string("s") << std::hex << 255 << std::dec << " "
          << 12LL << std::endl;
  EXPECT_EQ(text.str(), "ab-3427" "1.52.25c91011sff 12\n");
  EXPECT_EQ(stream->giveOstream(), &text);
  EXPECT_EQ(stream->giveStream(), &text);
  EXPECT_EQ(stream->isOk(), 1);
}

// A locale that groups thousands and writes a decimal comma.
struct GroupingPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits: a stream using this locale writes 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

TEST(OutputChannel, NumbersAreWrittenInTheCLocaleWhateverTheDefault) {
  // The new locale takes over the facet and deletes it. The old global locale must be put back
  // below, or later tests in this process would format numbers this way as well.
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
  // Built after the global locale has changed, so this stream starts out with the grouping locale
  // and plain digits appear only if that is overridden.
  std::ostringstream text;
  {
    OutputChannel channel;
    auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
    channel.setStream(stream);
    MemoryManager::release(stream);
    channel << 1234567 << " " << 2.5;
  }
  std::locale::global(saved);
  EXPECT_EQ(text.str(), "1234567 2.5");
}

TEST(OutputChannel, RedirectionIsAStackAndTheBottomStreamStays) {
  std::ostringstream textA, textB;
  OutputChannel channel;
  auto* a = new CountedStream(textA);
  auto* b = new CountedStream(textB);
  channel.setStream(a);
  channel.setStream(b);
  // The channel still holds a on its stack although b is current, so both objects survive these
  // releases.
  MemoryManager::release(a);
  MemoryManager::release(b);
  EXPECT_EQ(channel.giveCurrentStream(), b);
  // The depth counts the earlier streams without the current one, so two streams give 1.
  EXPECT_EQ(channel.giveStackDepth(), 1);
  channel << "to b";

  // The counter is not set back between tests, so the checks below use the difference from this
  // value.
  int destroyedBefore = streamsDestroyed;
  EXPECT_EQ(channel.resetStream(), &channel);
  EXPECT_EQ(streamsDestroyed, destroyedBefore + 1);  // b had no other holder
  EXPECT_EQ(channel.giveCurrentStream(), a);
  EXPECT_EQ(channel.giveStackDepth(), 0);
  EXPECT_EQ(channel.resetStream(), nullptr);
  EXPECT_EQ(channel.giveCurrentStream(), a);
  channel << "to a";
  EXPECT_EQ(textA.str(), "to a");
  EXPECT_EQ(textB.str(), "to b");

  // A null stream object is refused with a null answer, and the channel keeps its target.
  EXPECT_EQ(channel.setStream(static_cast<FLSysOStream*>(nullptr)), nullptr);
  EXPECT_EQ(channel.giveCurrentStream(), a);

  // The same stream object twice: pushed once, held twice.
  channel.setStream(a);
  EXPECT_EQ(channel.giveStackDepth(), 1);
  // One reference is for being current and one for the place on the stack; the test gave up its
  // own above.
  EXPECT_EQ(a->giveUseCount(), 2);

  // Gives back both references to a, which is destroyed once; together with b that makes two since
  // the baseline.
  channel.releaseStreams();
  EXPECT_EQ(streamsDestroyed, destroyedBefore + 2);
  EXPECT_EQ(channel.giveCurrentStream(), nullptr);
  EXPECT_EQ(channel.giveStackDepth(), 0);
  channel << "nowhere";
}

TEST(OutputChannel, TheLastReleaseOfAnOwningFileStreamClosesTheFile) {
  // The process id keeps test programs running at the same time from sharing a file.
  std::string path = ::testing::TempDir() + "channel_" + std::to_string(getpid()) + ".txt";
  std::ostringstream bottomText;
  OutputChannel channel;
  auto* bottom = new FLSysOStreamImpl<std::ostringstream>(bottomText, 0);
  // The file needs a stream below it: with an empty stack resetStream would fail and keep the file
  // open as the current stream.
  channel.setStream(bottom);
  MemoryManager::release(bottom);

  auto* file = new FLSysOStreamImpl<std::ofstream>(new std::ofstream(path), 1);
  channel.setStream(file);
  MemoryManager::release(file);
  channel << "line one\n" << "line two";  // no line end: only closing writes it out
  channel.resetStream();
  EXPECT_EQ(readFile(path), "line one\nline two");
  std::remove(path.c_str());
}

// A file stream that somebody else still holds stays open when the channel
// moves away from it; what the channel wrote without a line end is in the
// file all the same, whether the channel is redirected, reset or released.
TEST(OutputChannel, TextWithoutALineEndReachesTheFileWhenTheStreamChanges) {
  std::string path = ::testing::TempDir() + "channel_held_" + std::to_string(getpid()) + ".txt";
  std::ostringstream otherText;
  auto* other = new FLSysOStreamImpl<std::ostringstream>(otherText, 0);
  auto* file = new FLSysOStreamImpl<std::ofstream>(new std::ofstream(path), 1);
  OutputChannel channel;
  channel.setStream(file);
  channel << "one";
  channel.setStream(other);
  EXPECT_EQ(readFile(path), "one");
  channel.resetStream();
  channel << " two";
  channel.setStream(other);
  channel.resetStream();
  channel << " three";
  channel.setStream(file);  // the file twice on the stack
  channel << " four";
  channel.resetStream();
  EXPECT_EQ(readFile(path), "one two three four");
  channel << " five";
  // The test still holds the file, so this call does not close it and " five" has to be written
  // out by the release itself.
  channel.releaseStreams();
  EXPECT_EQ(readFile(path), "one two three four five");
  // The test kept its own references to both objects until here; the file's is now the last one,
  // and giving it up closes the file.
  MemoryManager::release(other);
  MemoryManager::release(file);
  std::remove(path.c_str());
}

TEST(OutputChannel, ADiscardingFileStreamDropsEverything) {
  // The trailing slash keeps this path from naming a file that could be created, so the stream
  // fails to open and ignores all writes. isOk answers 1 all the same and does not tell whether
  // output arrives.
  auto* devnul = new FLSysOStreamImpl<std::ofstream>(new std::ofstream("/dev/nul/"), 1);
  EXPECT_EQ(devnul->isOk(), 1);
  OutputChannel channel;
  channel.setStream(devnul);
  MemoryManager::release(devnul);
  channel << "gone" << 5 << std::endl;
  EXPECT_TRUE(devnul->giveStream()->fail());
}

TEST(OutputChannel, ShellCommands) {
  HandlerState state;
  std::ostringstream text;
  auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
  auto* other = new FLSysString("x");
  struct Case {
    std::string name;
    std::vector<FLSysObject*> arguments;
    bool answersChannel;
    std::string errors;
    std::string system;
    std::string answers;
    int depthAfter;
  };
  // The cases run in order on one channel, so depthAfter carries over from row to row: the first
  // setStream puts the bottom stream on the stack, the refused calls leave it there, and
  // resetStream takes it off.
  std::vector<Case> cases = {
      {"setStream", {stream}, true, "", "", "", 1},
      {"setStream", {other}, false, shownError("A method was called with an invalid argument."), "", "", 1},
      {"setStream", {}, false, shownError("A method was called with a wrong number of arguments."), "", "", 1},
      {"resetStream", {other}, true, "", "", "", 0},
      // With nothing to return to the command fails, and says so.
      {"resetStream", {}, false, shownError("resetStream: the channel has no earlier stream to return to"), "", "", 0},
      {"print", {}, true, "", "anOutputChannel", "", 0},
      {"print", {&answerChannel}, false, "", "", "", 0},
      {"display", {&answerChannel}, true, "", "", "anOutputChannel\n", 0},
      {"help", {other}, false, "", "", "", 0},
  };
  OutputChannel channel;
  std::ostringstream bottomText;
  auto* bottom = new FLSysOStreamImpl<std::ostringstream>(bottomText, 0);
  channel.setStream(bottom);
  MemoryManager::release(bottom);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the texts compared below come from one command only.
    Capture errors(errorChannel), system(systemChannel), answers(answerChannel);
    ArgList list;
    for (FLSysObject* a : c.arguments) list.append(a);
    FLSysObject* answer = channel.methodCall(c.name, &list);
    EXPECT_EQ(answer, c.answersChannel ? &channel : nullptr);
    EXPECT_EQ(errors.text(), c.errors);
    EXPECT_EQ(system.text(), c.system);
    EXPECT_EQ(answers.text(), c.answers);
    EXPECT_EQ(channel.giveStackDepth(), c.depthAfter);
    // A successful command answers the channel with an extra reference for the caller. Without
    // this release the use count after the loop would not be back at 1.
    MemoryManager::release(answer);
  }
  EXPECT_EQ(channel.giveUseCount(), 1);
  Capture help(helpChannel);
  MemoryManager::release(channel.methodCall("help", nullptr));
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the help text and leaves the rest open.
  EXPECT_EQ(help.text().rfind("\n                    Online help for class OutputChannel\n\n\n", 0), 0u);
  EXPECT_TRUE(channel.isA("OutputChannel"));
  EXPECT_TRUE(stream->isA("FLSysOStream"));
  EXPECT_FALSE(stream->isA("OutputChannel"));
  MemoryManager::release(stream);
  MemoryManager::release(other);
}

}  // namespace
}  // namespace tarno

// Output channels: forwarding to the current stream object and the stack of
// earlier ones that lets output be redirected and given back.
#include "runtime/OutputChannel.h"

#include "runtime/ErrorHandler.h"
#include "runtime/HelpPage.h"
#include "runtime/MemoryManager.h"

namespace tarno {

void FLSysOStream::print(OutputChannel& channel) const { channel << "aFLSysOStream"; }

int FLSysOStream::isA(const std::string& className) const {
  return className == "FLSysOStream" || FLSysObject::isA(className);
}

// A new channel has no stream, so writes are dropped until the first setStream binds one.
OutputChannel::OutputChannel() : currentStream(nullptr) {}

// A virtual call made in a destructor runs this class's own releaseStreams, whatever a derived
// channel overrides. It flushes the current stream and gives back the references the channel still
// holds.
OutputChannel::~OutputChannel() { releaseStreams(); }

// The channel answers print itself, and its help lists the generic commands
// its own way (isOk spelled "isOK").
const Command<OutputChannel> OutputChannel::commands[] = {
    {"help", quietArgs(), [](OutputChannel& self, CommandCall&) { return MemoryManager::lock(self.help()); },
     {{"help", {}},
      {"isOK", {"returns  0 (object is corrupted)  or  1"}},
      {"isA@(string)", {"string : classname", "returns  1 (object belongs to class)  or  0"}}}},
    {"print", quietArgs(),
     [](OutputChannel& self, CommandCall&) {
       // The command prints on systemChannel, whichever channel it is called on; the print method
       // below writes to the channel it is given.
       systemChannel << "anOutputChannel";
       return self.lockedSelf();
     },
     {{"print()", {"prints type of instance"}}}},
    {"setStream", freeArgs(),
     [](OutputChannel& self, CommandCall& call) -> FLSysObject* {
       // A refused argument list makes setStream answer null, and lock passes null through
       // uncounted, so the command's result is then null too.
       return MemoryManager::lock(self.setStream(call.arguments));
     },
     {{"setStream@(stream)", {"stream : a system stream, e.g. cout"}}}},
    {"resetStream", freeArgs(),
     [](OutputChannel& self, CommandCall&) -> FLSysObject* {
       // Nothing to return to: the command fails, and says so.
       if (OutputChannel* channel = self.resetStream()) return MemoryManager::lock(channel);
       CentralErrorHandler.Report(Error(11, 1023, Error::RealError, "NoEarlierStream",
                                        "resetStream: the channel has no earlier stream to return to",
                                        "OutputChannel::resetStream", ""));
       return nullptr;
     },
     {{"resetStream", {"set stream to previous value"}}}},
};

// The channel's own table is asked first, so its help and print win over those of the base class;
// a name the table does not answer goes on to FLSysObject.
FLSysObject* OutputChannel::methodCall(const std::string& name, ArgList* arguments) {
  if (auto answer = runCommand<OutputChannel>(commands, *this, name, arguments)) return *answer;
  return FLSysObject::methodCall(name, arguments);
}

void OutputChannel::print(OutputChannel& channel) const { channel << "anOutputChannel"; }

int OutputChannel::isA(const std::string& className) const {
  return className == "OutputChannel" || FLSysObject::isA(className);
}

// The downcast relies on checkParams having matched the argument against the class name
// FLSysOStream. When the check fails, the answer is null and the channel keeps its stream.
OutputChannel* OutputChannel::setStream(ArgList* arguments) {
  FLSysObject* stream = nullptr;
  if (!checkParams(arguments, "FLSysOStream", stream, nullptr)) return nullptr;
  return setStream(static_cast<FLSysOStream*>(stream));
}

// Text written without a line end waits in a file stream's buffer. It goes
// out before the channel moves away: somebody else may hold the stream for
// long, or for good (the answer printer its answer file).
void OutputChannel::flushCurrent() {
  if (currentStream) currentStream->flushOwnStream();
}

// The channel owns one reference for its current stream and one for each stack entry. Pushing
// moves the current reference to the stack without counting, and the new stream is locked, so the
// caller keeps and must release its own reference. With A current, setStream(B) leaves B current
// and A on the stack; setting B again stacks B as well and counts it twice.
OutputChannel* OutputChannel::setStream(FLSysOStream* stream) {
  if (!stream) return nullptr;
  flushCurrent();
  // A channel without a stream pushes nothing, so the first stream bound leaves the stack empty
  // and resetStream cannot undo it; going back to no stream takes releaseStreams.
  if (currentStream) earlierStreams.push(currentStream);
  currentStream = MemoryManager::lock(stream);
  return this;
}

// Undoes one setStream: the reference held by the stack passes to currentStream, so no lock is
// needed, and the one on the stream left behind is released.
OutputChannel* OutputChannel::resetStream() {
  if (earlierStreams.empty()) return nullptr;
  flushCurrent();
  FLSysOStream* previous = earlierStreams.pop();
  FLSysOStream* done = currentStream;
  currentStream = previous;
  // Releasing may delete the stream, so this comes after currentStream has been moved to the
  // previous one.
  MemoryManager::release(done);
  return this;
}

// Leaves the channel unbound with an empty stack. Flushing the current stream is enough here,
// because setStream flushed the earlier ones before stacking them.
void OutputChannel::releaseStreams() {
  flushCurrent();
  while (!earlierStreams.empty()) MemoryManager::release(earlierStreams.pop());
  FLSysOStream* done = currentStream;
  // Cleared before the release, so that the channel never points to a stream that is being
  // deleted; release ignores null when nothing was bound.
  currentStream = nullptr;
  MemoryManager::release(done);
}

// The text goes to helpChannel, not to this channel. The const_cast lets the help command lock the
// channel and return it as its result.
FLSysObject* OutputChannel::help() const {
  std::vector<HelpEntry> entries = helpEntries<OutputChannel>(commands);
  writeHelp(helpChannel, {.className = "OutputChannel", .entries = entries, .standard = {}, .closing = "\n\n\n"});
  return const_cast<OutputChannel*>(this);
}

// The inserters below all end here. V keeps the exact type of the value, so the matching inserter
// of the stream is chosen, and the channel is returned even when the text was dropped, so chained
// writes go on.
template <class V>
OutputChannel& OutputChannel::forward(const V& value) {
  if (currentStream) *currentStream << value;
  return *this;
}

OutputChannel& OutputChannel::operator<<(const char* value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(char value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(short value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(int value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(long value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(float value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(double value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(unsigned char value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(unsigned short value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(unsigned int value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(unsigned long value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(const void* value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(std::streambuf* value) { return forward(value); }
// Manipulators such as std::endl are templates; the concrete signature here lets the compiler pick
// the instance. Those that work on std::ios_base, such as std::hex, need the overload below.
OutputChannel& OutputChannel::operator<<(std::ostream& (*manipulator)(std::ostream&)) { return forward(manipulator); }
OutputChannel& OutputChannel::operator<<(std::ios_base& (*manipulator)(std::ios_base&)) {
  return forward(manipulator);
}
OutputChannel& OutputChannel::operator<<(std::string value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(long long value) { return forward(value); }
OutputChannel& OutputChannel::operator<<(unsigned long long value) { return forward(value); }

}  // namespace tarno

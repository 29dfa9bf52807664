/*
 * Checks that text and a number sent through a channel reach its string stream.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell/ErrorHandler.h"
#include "shell/FLSysString.h"
#include "shell/MemoryManager.h"
#include "shell/OutputChannel.h"

using namespace tarno;

TEST(ShellSmoke, ChannelWritesIntoStringStream) {
  std::ostringstream text;
  OutputChannel channel;
  auto* stream = new FLSysOStreamImpl<std::ostringstream>(text, 0);
  channel.setStream(stream);
  // Drops only the creator's hold; the channel still writes through the stream below.
  MemoryManager::release(stream);
  channel << "x=" << 5 << std::endl;
  EXPECT_EQ(text.str(), "x=5\n");
}

// A long listing written for the user to read (a dump or an export shown on
// a channel, not written into a file) that the cancel key cuts short, as it
// cuts short the printing of an answer: the loops of the listing ask
// `cancelled()` between rows and stop; at its end the listing says
// "Printing aborted" and the cancel is used up. A listing into a file is not
// cut short: a file is written whole or not at all.
#pragma once

namespace tarno {

class OutputChannel;

class CancellableListing {
 public:
  // The listing is written on `channel`, where the end of a cut-short one is told.
  explicit CancellableListing(OutputChannel& channel);
  ~CancellableListing();
  CancellableListing(const CancellableListing&) = delete;
  CancellableListing& operator=(const CancellableListing&) = delete;

  // True while a listing runs and the cancel key has been pressed.
  static bool cancelled();

 private:
  OutputChannel& channel;
  // Nested listings (an export that dumps) end as one, the outermost.
  const bool outermost;
};

}  // namespace tarno

// What the decoding libraries (libpng, libjpeg) say during one load. They may complain many times
// about one file; the load passes one complaint on, once, through the platform's warning channel
// (which the kernel connects to its trace), and never to the terminal: the one that ended the
// decode when one did, else the first.
#pragma once

#include <string>

#include "vantor/platform.h"

namespace vt::imaging {

class LibraryReport {
 public:
  // ended: the library gave up on the file with this message.
  void Note(const char* library, const char* message, bool ended) {
    if (!first_.empty() && (ended_ || !ended)) {
      ++more_;
      return;
    }
    if (!first_.empty()) ++more_;
    first_ = std::string(library) + ": " + (message ? message : "");
    ended_ = ended;
  }
  // One warning for the load of `name` (null: an image in memory), when anything was noted.
  void Send(const char* name) const {
    if (first_.empty()) return;
    const std::string more = more_ > 0 ? " (and " + std::to_string(more_) + " more)" : "";
    vt::Warn("image %s: %s%s", name && *name ? name : "in memory", first_.c_str(), more.c_str());
  }

 private:
  std::string first_;
  bool ended_ = false;
  int more_ = 0;
};

}  // namespace vt::imaging

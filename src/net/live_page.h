#pragma once
// The standings page as the server gives it: made again from the pool's files whenever one of
// them changes, kept in memory whole and gzip-compressed, with an ETag of its own version.

#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_identity.h"

namespace brackivo {

struct BuiltPage {
  std::string html;
  std::string gzip;    // the same bytes compressed (zlib's gzip format)
  std::string etag;    // "\"RUN-VERSION\"", quoted as the header carries it
  std::string policy;  // its Content-Security-Policy (its inline style and script by hash)
};

// The bytes compressed in the gzip format.
std::string gzip_bytes(const std::string& bytes);

class LivePage {
 public:
  LivePage();
  // The page as last made; nullptr before the first.
  std::shared_ptr<const BuiltPage> current() const;
  // Makes the page again when a data file changed since it was last made (or it never was).
  // The caller holds the pool's mutex: this reads the pool folder.
  void refresh();
  // True when a data file changed since the page was made.
  bool stale() const;

 private:
  std::vector<FileIdentity> identities() const;
  mutable std::mutex mutex_;
  std::shared_ptr<const BuiltPage> page_;
  std::vector<FileIdentity> made_from_;
  std::string run_;
  unsigned long version_ = 0;
};

}  // namespace brackivo

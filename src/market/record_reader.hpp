#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "market/market_tables.hpp"

namespace zentak::market {

// Reads record lines into the tables, one at a time. The reader keeps its
// buffers from line to line.
class RecordReader {
  public:
    explicit RecordReader(MarketTables& tables);
    ~RecordReader();

    // Reads one trimmed line as exactly one record and appends it. On failure
    // `error` holds the message with its position in the line, and the
    // tables may hold parts of the line (callers discard them).
    bool read(std::string_view line, std::string& error);

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zentak::market

#pragma once
// Writes the pieces of a file on a second thread, so that computing the next
// piece and writing the last one overlap: the plan of a long line costs about
// as much to compute as its geometry file costs to write.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace brevanto {

class PieceWriter {
 public:
  // Every piece is a buffer of `piece_size` bytes; a few circulate.
  PieceWriter(OutputFile& out, size_t piece_size);
  ~PieceWriter();  // waits for the thread; pieces not yet written are dropped
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // A buffer to fill: a new one, or one whose piece has been written.
  std::unique_ptr<char[]> buffer();
  // Queues the first `size` bytes of `data` for writing, at `offset` when
  // given and after what came before otherwise. Rethrows a failure of an
  // earlier write.
  void put(std::optional<uint64_t> offset, std::unique_ptr<char[]> data, size_t size);
  // Waits until every piece is written; rethrows a failure of any write.
  void finish();

 private:
  struct Piece {
    std::optional<uint64_t> offset;
    std::unique_ptr<char[]> data;
    size_t size = 0;
  };
  void run();
  void write(const Piece& piece);
  void rethrow_failure();  // with the lock held

  static constexpr size_t kBuffers = 4;
  OutputFile& out_;
  const size_t piece_size_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Piece> queued_;
  std::vector<std::unique_ptr<char[]>> spare_;
  size_t made_ = 0;       // buffers handed out so far
  bool writing_ = false;  // the thread holds a piece
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace brevanto

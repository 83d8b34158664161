/*
 * A writer thread takes queued pieces in order and writes each to the OutputFile while the caller
 * fills other buffers. Each written buffer goes back to spare_ for buffer() to hand out again. A
 * write failure is kept in failure_ and rethrown by the caller's next buffer(), put() or finish().
 */
#include "finish/piece_writer.h"

#include <string_view>

namespace brevanto {

PieceWriter::PieceWriter(OutputFile& out, size_t piece_size)
    : out_(out), piece_size_(piece_size), thread_([this] { run(); }) {}

PieceWriter::~PieceWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queued_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

std::unique_ptr<char[]> PieceWriter::buffer() {
  std::unique_lock lock(mutex_);
  // Only kBuffers are ever made; once all are out, the caller waits for the thread to free one.
  if (spare_.empty() && made_ < kBuffers) {
    ++made_;
    return std::make_unique<char[]>(piece_size_);
  }
  changed_.wait(lock, [this] { return !spare_.empty() || failure_; });
  rethrow_failure();
  std::unique_ptr<char[]> data = std::move(spare_.back());
  spare_.pop_back();
  return data;
}

void PieceWriter::put(std::optional<uint64_t> offset, std::unique_ptr<char[]> data, size_t size) {
  {
    std::lock_guard lock(mutex_);
    rethrow_failure();
    queued_.push_back(Piece{offset, std::move(data), size});
  }
  changed_.notify_all();
}

void PieceWriter::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (queued_.empty() && !writing_) || failure_; });
  rethrow_failure();
}

void PieceWriter::rethrow_failure() {
  if (failure_) std::rethrow_exception(failure_);
}

void PieceWriter::write(const Piece& piece) {
  const std::string_view bytes(piece.data.get(), piece.size);
  if (piece.offset) {
    out_.write_at(*piece.offset, bytes);
  } else {
    out_.write(bytes);
  }
}

void PieceWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
    if (queued_.empty() || failure_) return;
    Piece piece = std::move(queued_.front());
    queued_.pop_front();
    // writing_ stops finish() from returning while this piece has left the queue but is not yet
    // written; unlocking lets the caller keep filling buffers meanwhile.
    writing_ = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      write(piece);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    writing_ = false;
    if (failure) failure_ = failure;
    // The buffer is returned even after a failed write.
    spare_.push_back(std::move(piece.data));
    changed_.notify_all();
  }
}

}  // namespace brevanto

/*
 * Turns bad picture sizes and stopped imports into QorError exceptions. Progress remembers a stop
 * or an exception from the caller's hook, so that it can be thrown later, outside a library's
 * callback.
 */
#include "decoders/DecodeSupport.h"

#include <algorithm>
#include <cstring>

#include "platform/QorError.h"

namespace qor::decoders {

void ThrowInvalid(const QString& why) {
  throw QorError(kErrInvalidPicture, QStringLiteral("Invalid picture (%1)").arg(why));
}

void ThrowOutOfMemory(qint64 width, qint64 height) {
  throw QorError(
      kErrOutOfMemory,
      QStringLiteral("Out of memory (a picture of %1 x %2 pixels)").arg(width).arg(height));
}

void CheckSides(qint64 width, qint64 height) {
  if (width > kMaxPictureSide || height > kMaxPictureSide) {
    throw QorError(
        kErrOverflow,
        QStringLiteral("Overflow (the picture is %1 x %2 pixels)").arg(width).arg(height));
  }
  if (width < 1 || height < 1) ThrowInvalid(QStringLiteral("it has no pixels"));
}

void CheckSize(qint64 width, qint64 height, qint64 bytesPerPixel) {
  CheckSides(width, height);
  // CheckSides has bounded both sides before they are multiplied. At 4 bytes a pixel, 16000 x
  // 16000 needs 1,024,000,000 bytes and is refused.
  if (width * height * std::max<qint64>(bytesPerPixel, 4) > kMaxDecodedBytes) {
    ThrowOutOfMemory(width, height);
  }
}

bool StartsWith(const QByteArray& data, const char* magic, qsizetype length) {
  return data.size() >= length && std::memcmp(data.constData(), magic, length) == 0;
}

Progress::Progress(const DecodeProgress* hook) : m_hook(hook && hook->report ? hook : nullptr) {}

void Progress::Report(int percent) {
  if (!Continue(percent)) ThrowIfStopped();
}

bool Progress::Continue(int percent) noexcept {
  if (m_stopped) return false;
  // A repeated or lower percentage skips the hook but lets the decode go on.
  if (!m_hook || percent <= m_last) return true;
  m_last = percent;
  try {
    m_stopped = !m_hook->report(percent);
  } catch (...) {
    m_failure = std::current_exception();
    m_stopped = true;
  }
  return !m_stopped;
}

void Progress::ThrowIfStopped() {
  // The hook's own exception goes first, because it sets m_stopped too and would otherwise be
  // reported as a cancellation.
  if (m_failure) std::rethrow_exception(m_failure);
  if (m_stopped) {
    throw QorError(kErrCancelled, QStringLiteral("Cancelled (the picture import was stopped)"));
  }
}

}  // namespace qor::decoders

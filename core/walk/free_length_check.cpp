#include "core/walk/free_length_check.h"

#include "core/mpeg/frame_header.h"

namespace corvane {

namespace {

// Bytes of a cut, from its first free-format frame on, that settle the length
// a walk of the cut measures for that frame: the longest free frame and two
// followers' headers.
constexpr size_t FREE_CHECK_SPAN = 3 * (FREE_FORMAT_MAX_SPAN + 4) + 4;

}  // namespace

void FreeLengthCheck::Add(const WalkFrame& frame, size_t index, int64_t offset)
{
    if (m_index < 0 && frame.header.fields.bitrateIndex == 0) {
        m_index = static_cast<int64_t>(index);
        m_offset = offset;
        m_length = frame.header.frameLength;
    }
    if (m_index < 0 || m_bytes.size() >= FREE_CHECK_SPAN)
        return;
    const size_t room = FREE_CHECK_SPAN - m_bytes.size();
    const size_t take = static_cast<size_t>(frame.length) < room ? frame.length : room;
    m_bytes.insert(m_bytes.end(), frame.bytes, frame.bytes + take);
}

bool FreeLengthCheck::Keeping() const { return m_index >= 0 && m_bytes.size() < FREE_CHECK_SPAN; }

bool FreeLengthCheck::Applies(size_t frames) const
{
    return m_index >= 0 && m_index < static_cast<int64_t>(frames);
}

bool FreeLengthCheck::ReadsBack(size_t frames, int64_t bytes) const
{
    if (!Applies(frames))
        return true;
    // The cut's bytes from the checked frame on.
    const int64_t kept = bytes - m_offset;
    const int64_t have = static_cast<int64_t>(m_bytes.size());
    const int32_t count = static_cast<int32_t>(kept < have ? kept : have);
    return MeasureFreeLength(m_bytes.data(), count, kept <= have) == m_length;
}

}  // namespace corvane

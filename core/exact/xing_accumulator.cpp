#include "core/exact/xing_accumulator.h"

#include "core/mpeg/lame_crc.h"
#include "core/mpeg/silent_frame.h"

namespace {

// 100 entries: where each hundredth of the frames starts, in 256ths of the
// bytes. A silent frame of length 0 is none.
void BuildToc(int32_t xingLength, int32_t silentLength, const std::deque<uint16_t>& lengths,
              uint32_t totalBytes, uint8_t toc[XING_TOC_SIZE])
{
    const int64_t made = silentLength > 0 ? 1 : 0;
    const int64_t frames = made + static_cast<int64_t>(lengths.size());
    int64_t frame = 0;
    int64_t offset = xingLength;  // of `frame`; frame 0 is the silent frame, if any
    for (int32_t i = 0; i < XING_TOC_SIZE; ++i) {
        const int64_t wanted = i * frames / XING_TOC_SIZE;
        while (frame < wanted) {
            offset += frame < made ? silentLength : lengths[static_cast<size_t>(frame - made)];
            ++frame;
        }
        const int64_t entry = offset * 256 / totalBytes;
        toc[i] = static_cast<uint8_t>(entry > 255 ? 255 : entry);
    }
}

}  // namespace

void XingAccumulator::Begin(const HeaderProbe& model, const uint8_t* silent, int32_t silentLength)
{
    m_model = model;
    // The length hangs on the header and bitrate alone, not on the fields.
    uint8_t frame[MADE_FRAME_CAPACITY];
    m_length =
        BuildXingFrame(model, XingFields{}, frame, MADE_FRAME_CAPACITY, model.fields.bitrateIndex);
    m_silentLength = silentLength;
    m_silentCrc =
        silentLength > 0 ? LameCrc16(0, silent, static_cast<size_t>(silentLength)) : uint16_t{0};
    m_crc = m_silentCrc;
}

void XingAccumulator::Sum(const uint8_t* bytes, size_t size)
{
    m_crc = LameCrc16(m_crc, bytes, size);
}

void XingAccumulator::NoteCrcAfter(size_t frame)
{
    m_crcAfter[frame % CRC_HISTORY] = m_crc;
    m_crcFrame[frame % CRC_HISTORY] = static_cast<int64_t>(frame);
}

void XingAccumulator::ForgetCrcAfter(size_t frame) { m_crcFrame[frame % CRC_HISTORY] = -1; }

bool XingAccumulator::RestoreCrcAfter(size_t frame)
{
    if (m_crcFrame[frame % CRC_HISTORY] != static_cast<int64_t>(frame))
        return false;
    m_crc = m_crcAfter[frame % CRC_HISTORY];
    return true;
}

int32_t XingAccumulator::Finish(XingFields fields, uint8_t* out, int32_t capacity) const
{
    if (m_length == 0)
        return 0;
    fields.frames = static_cast<uint32_t>((m_silentLength > 0 ? 1 : 0) + m_lengths.size());
    int64_t bytes = m_length + m_silentLength;
    for (const uint16_t length : m_lengths)
        bytes += length;
    fields.bytes = static_cast<uint32_t>(bytes);
    fields.musicLength = fields.bytes;
    fields.musicCrc = m_crc;
    BuildToc(m_length, m_silentLength, m_lengths, fields.bytes, fields.toc);
    const int32_t length =
        BuildXingFrame(m_model, fields, out, capacity, m_model.fields.bitrateIndex);
    return length == m_length ? length : 0;
}

#include "core/exact/xing_accumulator.h"

#include "core/mpeg/lame_crc.h"
#include "core/mpeg/silent_frame.h"

namespace corvane {

void XingAccumulator::Begin(const HeaderProbe& model, const uint8_t* silent, int32_t silentLength,
                            int64_t expectedFrames)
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
    m_expected = expectedFrames;
    m_nextEntry = 0;
    m_nextEntryFrame = EntryFrame(0);
    NoteTocEntries();
}

// The copied frame table entry `entry` points to when the cut holds
// m_expected of them: the entry's share of all frames, the silent frame
// first; -1 for the silent frame itself.
int64_t XingAccumulator::EntryFrame(int32_t entry) const
{
    const int64_t made = m_silentLength > 0 ? 1 : 0;
    return entry * (made + m_expected) / XING_TOC_SIZE - made;
}

// Keeps where the frame starts that the next entries point to, as it comes.
void XingAccumulator::NoteTocEntries()
{
    if (m_expected < 0)
        return;
    while (m_nextEntry < XING_TOC_SIZE && m_nextEntryFrame <= m_frames) {
        m_entryStart[m_nextEntry] = m_bytes;
        if (++m_nextEntry < XING_TOC_SIZE)
            m_nextEntryFrame = EntryFrame(m_nextEntry);
    }
}

void XingAccumulator::Add(int32_t frameLength)
{
    NoteTocEntries();
    if ((m_frames & (m_placeStep - 1)) == 0) {
        if (m_places.size() == TOC_PLACES) {
            // Every second place goes; the frames left are a multiple of the new step.
            for (size_t i = 0; i < TOC_PLACES / 2; ++i)
                m_places[i] = m_places[2 * i];
            m_places.resize(TOC_PLACES / 2);
            m_placeStep *= 2;
        }
        m_places.push_back(m_bytes);
    }
    m_lengths[static_cast<size_t>(m_frames) % CRC_HISTORY] = static_cast<uint16_t>(frameLength);
    ++m_frames;
    m_bytes += frameLength;
}

void XingAccumulator::Sum(const uint8_t* bytes, size_t size)
{
    m_crc = LameCrc16(m_crc, bytes, size);
}

void XingAccumulator::SumOf(uint16_t crc, int64_t size)
{
    m_crc = LameCrc16Combine(m_crc, crc, static_cast<uint64_t>(size));
}

void XingAccumulator::NoteCrcAfter(size_t frame)
{
    m_crcAfter[frame % CRC_HISTORY] = m_crc;
    m_crcFrame[frame % CRC_HISTORY] = static_cast<int64_t>(frame);
}

void XingAccumulator::ForgetCrcAfter(size_t frame) { m_crcFrame[frame % CRC_HISTORY] = -1; }

void XingAccumulator::Keep(size_t frames)
{
    const auto kept = static_cast<int64_t>(frames);
    for (; m_frames > kept; --m_frames)
        m_bytes -= m_lengths[static_cast<size_t>(m_frames - 1) % CRC_HISTORY];
    const auto places = static_cast<size_t>((kept + m_placeStep - 1) / m_placeStep);
    if (m_places.size() > places)
        m_places.resize(places);
}

bool XingAccumulator::RestoreCrcAfter(size_t frame)
{
    if (m_crcFrame[frame % CRC_HISTORY] != static_cast<int64_t>(frame))
        return false;
    m_crc = m_crcAfter[frame % CRC_HISTORY];
    return true;
}

// 100 entries: where each hundredth of the frames starts, in 256ths of the
// bytes; the Xing/Info frame itself is not counted, the silent frame is.
// Where a copied frame starts comes from the entries kept as the frames
// went by, when the cut holds as many as expected, else from the nearest
// place kept before it and the frames after that place read again.
bool XingAccumulator::BuildToc(uint32_t totalBytes, CopiedFrameSpans* spans,
                               uint8_t toc[XING_TOC_SIZE]) const
{
    const int64_t made = m_silentLength > 0 ? 1 : 0;
    const int64_t frames = made + m_frames;
    const bool expected = m_expected == m_frames && m_nextEntry == XING_TOC_SIZE;
    // The last frame found from a place, and where it starts: the next
    // entry's often lies after it, in reach of the same place.
    int64_t lastFrame = -1;
    int64_t lastStart = 0;
    for (int32_t i = 0; i < XING_TOC_SIZE; ++i) {
        const int64_t frame = i * frames / XING_TOC_SIZE - made;
        int64_t start = 0;
        if (frame >= 0 && expected) {
            start = m_entryStart[i];
        } else if (frame > 0) {
            const int64_t placed = frame / m_placeStep * m_placeStep;
            const int64_t from = lastFrame >= placed && lastFrame <= frame ? lastFrame : placed;
            const int64_t fromStart =
                from == lastFrame ? lastStart : m_places[static_cast<size_t>(from / m_placeStep)];
            int64_t between = 0;
            if (from < frame) {
                between = spans ? spans->BytesBetween(from, frame, fromStart) : -1;
                if (between < 0)
                    return false;
            }
            start = fromStart + between;
            lastFrame = frame;
            lastStart = start;
        }
        const int64_t offset = m_length + (frame >= 0 ? m_silentLength + start : 0);
        const int64_t entry = offset * 256 / totalBytes;
        toc[i] = static_cast<uint8_t>(entry > 255 ? 255 : entry);
    }
    return true;
}

int32_t XingAccumulator::Finish(XingFields fields, uint8_t* out, int32_t capacity,
                                CopiedFrameSpans* spans) const
{
    if (m_length == 0)
        return 0;
    fields.frames = static_cast<uint32_t>((m_silentLength > 0 ? 1 : 0) + m_frames);
    fields.bytes = static_cast<uint32_t>(m_length + m_silentLength + m_bytes);
    fields.musicLength = fields.bytes;
    fields.musicCrc = m_crc;
    if (!BuildToc(fields.bytes, spans, fields.toc))
        return -1;
    const int32_t length =
        BuildXingFrame(m_model, fields, out, capacity, m_model.fields.bitrateIndex);
    return length == m_length ? length : 0;
}

}  // namespace corvane

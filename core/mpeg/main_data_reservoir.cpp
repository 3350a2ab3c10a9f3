#include "core/mpeg/main_data_reservoir.h"

#include "core/mpeg/side_info.h"

namespace corvane {

int32_t ReservoirLimit(MpegVersion version) { return version == MpegVersion::Mpeg1 ? 511 : 255; }

namespace {

// Bytes kept before the oldest are dropped, so that they move seldom.
constexpr size_t KEEP_AT_MOST = 8 * 1024;
// Spans too old to matter, removed together when no Hold() comes for long.
constexpr size_t SPANS_DROPPED_AT_ONCE = 1024;

}  // namespace

bool MainDataReservoir::Feed(int64_t offset, const uint8_t* frame, int32_t length,
                             const HeaderProbe& header, bool keepBytes)
{
    const int32_t reach = ReadMainDataBegin(frame, length, header);
    const bool starved = reach > m_available;

    // Every byte after the side information counts, whatever the frame's
    // granules used of it: a later frame may begin its data anywhere there.
    const int32_t start = MainDataOffset(header);
    const int32_t limit = ReservoirLimit(header.version);
    m_limit = limit;
    if (start < length) {
        if (keepBytes) {
            m_spans.push_back({frame + start, length - start});
            m_spanBytes += length - start;
            // The spans after the oldest hold all a decoder can reach: drop it.
            while (m_spanBytes - m_spans[m_firstSpan].size >= limit)
                m_spanBytes -= m_spans[m_firstSpan++].size;
            if (m_firstSpan >= SPANS_DROPPED_AT_ONCE) {
                m_spans.erase(m_spans.begin(),
                              m_spans.begin() + static_cast<ptrdiff_t>(m_firstSpan));
                m_firstSpan = 0;
            }
        }
        m_available += length - start;
    }
    if (m_filling && keepBytes)
        m_young.push_back({offset, header, std::vector<uint8_t>(frame, frame + length)});
    if (m_available >= limit) {
        m_available = limit;
        m_filling = false;
        m_young.clear();
    }
    return starved;
}

void MainDataReservoir::Hold() const
{
    for (size_t i = m_firstSpan; i < m_spans.size(); ++i)
        m_bytes.insert(m_bytes.end(), m_spans[i].data, m_spans[i].data + m_spans[i].size);
    m_spans.clear();
    m_firstSpan = 0;
    m_spanBytes = 0;
    if (m_bytes.size() > KEEP_AT_MOST)
        m_bytes.erase(m_bytes.begin(), m_bytes.end() - m_limit);
}

}  // namespace corvane

#include "core/main_data_reservoir.h"

#include "core/side_info.h"

int32_t ReservoirLimit(MpegVersion version) { return version == MpegVersion::Mpeg1 ? 511 : 255; }

namespace {

// Bytes kept before the oldest are dropped, so that they move seldom.
constexpr size_t KEEP_AT_MOST = 8 * 1024;

}  // namespace

bool MainDataReservoir::Feed(int64_t offset, const uint8_t* frame, int32_t length,
                             const HeaderProbe& header, bool keepBytes)
{
    const int32_t reach = ReadMainDataBegin(frame, length, header);
    const bool starved = reach > m_available;

    // Every byte after the side information counts, whatever the frame's
    // granules used of it: a later frame may begin its data anywhere there.
    const int32_t start = MainDataOffset(header);
    if (start < length) {
        if (keepBytes)
            m_bytes.insert(m_bytes.end(), frame + start, frame + length);
        m_available += length - start;
    }
    const int32_t limit = ReservoirLimit(header.version);
    if (m_filling && keepBytes)
        m_young.push_back({offset, header, std::vector<uint8_t>(frame, frame + length)});
    if (m_available >= limit) {
        m_available = limit;
        m_filling = false;
        m_young.clear();
    }
    if (m_bytes.size() > KEEP_AT_MOST)
        m_bytes.erase(m_bytes.begin(), m_bytes.end() - limit);
    return starved;
}

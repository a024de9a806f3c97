/*
 * Reassembles the session's RTP packets into frames and passes each whole frame to the owning
 * stream as a StreamFrameRecord.
 */
#include "modules/realplay/OperateStreamBuffer.h"

#include "modules/realplay/OperateStream.h"

int32_t COperateStreamBuffer::PutPacket(const Tornil::Memory::CPacket& packet, int32_t channel, int32_t, int32_t) {
    const int32_t r = m_frames.Put(packet, channel);
    if (r == 1) {
        const Tornil::Flumet::CMediaFrame frame = m_frames.Get();
        if (m_owner != nullptr) {
            // A live stream's frames carry no wall-clock time: the time record stays zero.
            StreamFrameRecord record{frame.getBuffer(), static_cast<uint32_t>(frame.size()), frame.getType(), {}};
            m_owner->OnPacket(&record, static_cast<int32_t>(sizeof record));
        }
    } else if (r != 0) {
        // A result of 0 waits for more packets; any result other than 0 or 1 throws away the
        // partly gathered frame.
        m_frames.Clear();
    }
    return 0;
}

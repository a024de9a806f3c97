/*
 * Checks that H264Depacketizer turns RTP packets into Annex B access units. Each packet goes
 * through Push, which answers kNeedMore, kBroken or kUnitReady, and after kUnitReady Unit() holds
 * the finished unit. The packets are built with the RtpPackets helpers as single NAL units,
 * STAP-As and FU-As. The tests cover aggregation and fragmentation, a loss across the sequence
 * number's wrap, stored parameter sets, damaged payloads, a unit left without its marker, ignored
 * headers and random round trips.
 */
#include "streaming/H264Depacketizer.h"

#include <gtest/gtest.h>

#include <random>

#include "port/streaming/RtpPackets.h"

using Tornil::Flumetsvr::H264Depacketizer;
using namespace rtptest;

namespace {

// Feeds packets and collects every access unit that comes out.
std::vector<Bytes> Feed(H264Depacketizer& d, const std::vector<Bytes>& packets, int* broken = nullptr) {
    // Copies Unit() right after each kUnitReady, before the next Push, and counts kBroken only
    // when the caller passes broken.
    std::vector<Bytes> units;
    for (const auto& p : packets) {
        const auto r = d.Push(p.data(), p.size());
        if (r == H264Depacketizer::kUnitReady) units.push_back(d.Unit());
        if (r == H264Depacketizer::kBroken && broken) ++*broken;
    }
    return units;
}

}  // namespace

TEST(H264Depacketizer, SingleStapAndFragmentedUnitsComeOutAsAnnexB) {
    // The STAP-A with SPS and PPS has no marker and shares timestamp 1000 with the IDR, whose
    // 3499-byte body goes in pieces of 1400, 1400 and 699 with the marker on the last; so the
    // first unit holds all three NALs.
    const Bytes sps = Nal(0x67, 12, 1), pps = Nal(0x68, 5, 2), idr = Nal(0x65, 3500, 3), p1 = Nal(0x41, 40, 4);
    std::vector<Bytes> packets{Rtp(10, 1000, false, StapA({sps, pps}))};
    uint16_t seq = 11;
    const auto pieces = FuA(idr, 1400);
    for (size_t i = 0; i < pieces.size(); ++i) packets.push_back(Rtp(seq++, 1000, i + 1 == pieces.size(), pieces[i]));
    packets.push_back(Rtp(seq++, 4000, true, p1));

    H264Depacketizer d(96);
    const auto units = Feed(d, packets);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], AnnexB({sps, pps, idr}));
    EXPECT_EQ(units[1], AnnexB({p1}));
}

TEST(H264Depacketizer, LostFragmentDropsOnlyItsUnit) {
    std::vector<Bytes> packets;
    // Four NALs of 3000 bytes make three 1000-byte pieces each, twelve sequence numbers from
    // 65530: the third unit starts at 0 and its dropped second piece is number 1, right after the
    // wrap.
    uint16_t seq = 65530;  // crosses the wrap of the sequence number
    std::vector<Bytes> expected;
    for (int i = 0; i < 4; ++i) {
        const Bytes nal = Nal(i == 0 ? 0x65 : 0x41, 3000, static_cast<uint8_t>(i));
        const auto pieces = FuA(nal, 1000);
        for (size_t k = 0; k < pieces.size(); ++k) {
            const uint16_t s = seq++;
            if (i == 2 && k == 1) continue;  // lost on the way
            packets.push_back(Rtp(s, 3000u * i, k + 1 == pieces.size(), pieces[k]));
        }
        if (i != 2) expected.push_back(AnnexB({nal}));
    }
    H264Depacketizer d(96);
    int broken = 0;
    EXPECT_EQ(Feed(d, packets, &broken), expected);
    // The one lost fragment yields exactly one kBroken, and only its unit is missing.
    EXPECT_EQ(broken, 1);
}

TEST(H264Depacketizer, ParameterSetsGoInFrontOfKeyUnitsWithoutTheirOwn) {
    const Bytes sets = AnnexB({Nal(0x67, 10, 1), Nal(0x68, 4, 2)});
    H264Depacketizer d(96);
    // The stored sets are Annex B; the IDR (type 5), which has none of its own, gets them in
    // front, while the P slice does not.
    d.SetParameterSets(sets);
    const Bytes idr = Nal(0x65, 50, 5), p = Nal(0x41, 50, 6);
    const auto units = Feed(d, {Rtp(1, 0, true, idr), Rtp(2, 3000, true, p)});
    ASSERT_EQ(units.size(), 2u);
    Bytes withSets = sets;
    const Bytes idrUnit = AnnexB({idr});
    withSets.insert(withSets.end(), idrUnit.begin(), idrUnit.end());
    EXPECT_EQ(units[0], withSets);
    EXPECT_TRUE(units[1] == AnnexB({p}));
}

TEST(H264Depacketizer, DamagedPacketsCostTheirUnitAndNothingElse) {
    const Bytes good = Nal(0x41, 20, 9);
    // Each payload damages a unit in one way; the STAP-A entry declares a 9-byte NAL with only two
    // bytes behind it, and 0xC1 sets both FU-A start and end.
    struct Case {
        const char* what;
        Bytes payload;
    } cases[] = {
        {"empty payload", {}},
        {"forbidden bit", {0xC1, 1, 2}},
        {"STAP-A size past the end", {24, 0, 9, 0x41, 1}},
        {"STAP-A zero size", {24, 0, 0}},
        {"FU-A without its start", {28, 0x41, 1, 2}},
        {"FU-A start and end at once", {28, 0xC1, 1}},
        {"FU-A of type 0", {28, 0x80, 1}},
        {"FU-B", {29, 0x81, 0, 1, 2}},
        {"an unfinished FU-A ended by the marker", {28, 0x81, 1, 2}},
    };
    // Each damaged payload travels in a marker packet followed by a good one: one kBroken, and the
    // good unit still comes out alone and whole.
    for (const auto& c : cases) {
        H264Depacketizer d(96);
        int broken = 0;
        const auto units = Feed(d, {Rtp(1, 0, true, c.payload), Rtp(2, 3000, true, good)}, &broken);
        EXPECT_EQ(broken, 1) << c.what;
        ASSERT_EQ(units.size(), 1u) << c.what;
        EXPECT_EQ(units[0], AnnexB({good})) << c.what;
    }
}

TEST(H264Depacketizer, UnitWithoutMarkerIsDroppedWhenTheNextBegins) {
    H264Depacketizer d(96);
    const Bytes a = Nal(0x41, 30, 1), b = Nal(0x41, 30, 2);
    // The unit without a marker ends when the next timestamp begins, and only b comes out.
    const auto units = Feed(d, {Rtp(1, 0, false, a), Rtp(2, 3000, true, b)});
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0], AnnexB({b}));
}

TEST(H264Depacketizer, OtherPayloadTypesAndBadHeadersAreIgnored) {
    H264Depacketizer d(96);
    const Bytes n = Nal(0x41, 30, 1);
    Bytes badVersion = Rtp(1, 0, true, n);
    // 0x40 makes the RTP version 1, which Push ignores with kNeedMore, like payload type 97; 0x8F
    // is version 2 with 15 CSRCs, 60 bytes that are not there, which is kBroken.
    badVersion[0] = 0x40;
    Bytes csrcPastEnd = Rtp(1, 0, true, {});
    csrcPastEnd[0] = 0x8F;
    EXPECT_EQ(d.Push(badVersion.data(), badVersion.size()), H264Depacketizer::kNeedMore);
    const Bytes other = Rtp(1, 0, true, n, 97);
    EXPECT_EQ(d.Push(other.data(), other.size()), H264Depacketizer::kNeedMore);
    EXPECT_EQ(d.Push(csrcPastEnd.data(), csrcPastEnd.size()), H264Depacketizer::kBroken);
    EXPECT_EQ(d.Push(n.data(), 5), H264Depacketizer::kNeedMore);  // shorter than an RTP header
}

// Random units, cut at random into single NALs, STAP-As and FU-As, with random losses: every
// unit that lost nothing comes out exactly, none that lost a packet does.
TEST(H264Depacketizer, RandomStreamsRoundTripExceptWhereLost) {
    // 40 rounds of 30 units from a fixed seed; a unit has 1 to 4 NALs of up to 4000 bytes, and the
    // first NAL of every tenth unit is 0x45, type 5.
    std::mt19937 random(20240517);
    for (int round = 0; round < 40; ++round) {
        H264Depacketizer d(96);
        std::vector<Bytes> packets, expected;
        uint16_t seq = static_cast<uint16_t>(random());
        for (int unit = 0; unit < 30; ++unit) {
            std::vector<Bytes> nals;
            const int count = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < count; ++k)
                nals.push_back(Nal(static_cast<uint8_t>(0x41 + (k == 0 && unit % 10 == 0 ? 4 : 0)),
                                   1 + random() % 4000, static_cast<uint8_t>(random())));
            std::vector<Bytes> payloads;
            for (size_t k = 0; k < nals.size(); ++k) {
                // NALs over 1200 bytes go out as FU-As in pieces of 300 to 1199 bytes; two
                // neighbours both no bigger than 1200 share a STAP-A half the time; the rest go as
                // they are.
                if (nals[k].size() > 1200) {
                    for (auto& f : FuA(nals[k], 300 + random() % 900)) payloads.push_back(f);
                } else if (k + 1 < nals.size() && nals[k + 1].size() <= 1200 && random() % 2) {
                    payloads.push_back(StapA({nals[k], nals[k + 1]}));
                    ++k;
                } else {
                    payloads.push_back(nals[k]);
                }
            }
            // A lost packet still uses up its sequence number, so the gap can be seen, and the
            // whole unit leaves expected.
            bool lost = false;
            for (size_t k = 0; k < payloads.size(); ++k) {
                const uint16_t s = seq++;
                // Never the unit's first packet: a unit whose start is lost without trace can
                // only be told by an FU-A, so the round trip claims nothing about it.
                if (k > 0 && random() % 40 == 0) {
                    lost = true;
                    continue;
                }
                // All packets of a unit share timestamp 3000 times its index, and the marker is on
                // its last payload.
                packets.push_back(Rtp(s, 3000u * unit, k + 1 == payloads.size(), payloads[k]));
            }
            if (!lost) expected.push_back(AnnexB(nals));
        }
        EXPECT_EQ(Feed(d, packets), expected) << "round " << round;
    }
}

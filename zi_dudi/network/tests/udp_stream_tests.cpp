// Tests of UDP_STREAM. Two kinds of fixture:
// - datagram level: an endpoint without a socket whose send hook records
//   every datagram; the test feeds hand-made stream datagrams to
//   udp_stream_dispatch and looks at the answers and the stream;
// - end to end: endpoints on 127.0.0.1 (ports chosen by the system), each
//   with a receiver thread that dispatches its stream datagrams, optionally
//   with seeded loss.
// Waits are bounded by generous deadlines, never by fixed sleeps.
#include "zi_dudi/network/udp_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// One datagram the send hook saw.
struct SENT {
  std::vector<uint8_t> bytes;
  NETWORK_ADDRESS to;
};

// Records what an endpoint sends; passes it on to the socket or drops it.
struct RECORDER {
  std::mutex lock;
  std::vector<SENT> sent;
  NETWORK_SEND_LOSS* loss = nullptr;  // when set, its verdict decides
  bool pass = false;                  // else: send for real, or drop

  std::vector<SENT> take() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<SENT> out;
    out.swap(sent);
    return out;
  }
};

NETWORK_SEND_VERDICT record_hook(void* context, const uint8_t* data, uint32_t n,
                                 const NETWORK_ADDRESS& destination) {
  RECORDER* recorder = static_cast<RECORDER*>(context);
  {
    std::lock_guard<std::mutex> guard(recorder->lock);
    recorder->sent.push_back({std::vector<uint8_t>(data, data + n), destination});
  }
  if (recorder->loss) return network_send_loss_hook(recorder->loss, data, n, destination);
  return recorder->pass ? NETWORK_SEND_PASS : NETWORK_SEND_DROP;
}

std::vector<uint8_t> stream_datagram(uint8_t sequence, uint8_t receive_sequence, uint32_t command,
                                     uint16_t to_id, uint16_t from_id,
                                     const std::vector<uint8_t>& payload = {}) {
  // Sized once and filled, not grown by insert: gcc 12 at -O2 misreads the
  // insert's reallocation as a copy past the 8-byte header (-Warray-bounds).
  std::vector<uint8_t> d(8 + payload.size());
  const uint8_t header[8] = {sequence,         receive_sequence,     0,
                             uint8_t(command), uint8_t(to_id),       uint8_t(to_id >> 8),
                             uint8_t(from_id), uint8_t(from_id >> 8)};
  std::copy(header, header + 8, d.begin());
  std::copy(payload.begin(), payload.end(), d.begin() + 8);
  return d;
}

void dispatch_bytes(NETWORK_ENDPOINT& endpoint, const std::vector<uint8_t>& bytes,
                    const NETWORK_ADDRESS& sender) {
  NETWORK_PACKET packet;
  packet.clear();
  if (!bytes.empty()) std::memcpy(packet.data, bytes.data(), bytes.size());
  packet.size = uint16_t(bytes.size());
  udp_stream_dispatch(endpoint, packet, sender);
}

// --- Datagram level ----------------------------------------------------------

struct StreamDispatch : testing::Test {
  NETWORK_ENDPOINT endpoint;  // no socket: everything goes through the hook
  RECORDER recorder;
  NETWORK_ADDRESS remote;
  UDP_STREAM stream{endpoint};
  static constexpr uint16_t REMOTE_ID = 0x4321;

  void SetUp() override {
    endpoint.set_send_hook(record_hook, &recorder);
    remote.set_bytes(127, 0, 0, 1, 5000);
  }
  // Nobody would answer the closing handshake; skip its rounds.
  void TearDown() override { stream.status.store(UDP_STREAM_STATUS_CLOSED); }
  void dispatch(const std::vector<uint8_t>& bytes) { dispatch_bytes(endpoint, bytes, remote); }

  // A stream made OPEN by a CONNECT from the remote stream REMOTE_ID.
  void open(UDP_STREAM& stream) {
    stream.accept_deffered();
    dispatch(stream_datagram(0, 0, UDP_STREAM_STATUS_CONNECT, 0, REMOTE_ID));
    ASSERT_TRUE(stream.is_open());
    recorder.take();
  }
};

TEST_F(StreamDispatch, UnknownEndpointIsToldClosedButClosedIsNotAnswered) {
  dispatch(stream_datagram(3, 7, UDP_STREAM_STATUS_CONNECT, 0, 0x1111));
  std::vector<SENT> sent = recorder.take();
  ASSERT_EQ(sent.size(), 1u);
  // Ids and sequences turned round, command CLOSED, to the sender.
  EXPECT_EQ(sent[0].bytes, stream_datagram(7, 3, UDP_STREAM_STATUS_CLOSED, 0x1111, 0));
  EXPECT_TRUE(sent[0].to.equals(remote));

  dispatch(stream_datagram(3, 7, UDP_STREAM_STATUS_CLOSED, 0, 0x1111));
  EXPECT_TRUE(recorder.take().empty());
  EXPECT_EQ(stream.get_status(), UDP_STREAM_STATUS_CLOSED);
}

TEST_F(StreamDispatch, AcceptingStreamTakesTheFirstConnect) {
  stream.accept_deffered();
  EXPECT_EQ(stream.get_status(), UDP_STREAM_STATUS_ACCEPT);
  dispatch(stream_datagram(0, 0, UDP_STREAM_STATUS_CONNECT, 0, REMOTE_ID));
  EXPECT_TRUE(stream.is_open());
  EXPECT_TRUE(stream.connected_to().equals(remote));
  EXPECT_EQ(stream.remote_id.load(), REMOTE_ID);
  std::vector<SENT> sent = recorder.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes,
            stream_datagram(0, 0, UDP_STREAM_STATUS_ACCEPT, REMOTE_ID, stream.local_id.load()));

  // The ACCEPT was lost: a repeated CONNECT is accepted again.
  dispatch(stream_datagram(0, 0, UDP_STREAM_STATUS_CONNECT, 0, REMOTE_ID));
  sent = recorder.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes[3], UDP_STREAM_STATUS_ACCEPT);
}

TEST_F(StreamDispatch, ConnectingStreamOpensOnAcceptWithFreshSequences) {
  stream.begin_connect(remote);
  uint16_t id = stream.local_id.load();
  dispatch(stream_datagram(1, 0, UDP_STREAM_STATUS_ACCEPT, id, REMOTE_ID));  // stale sequences
  EXPECT_EQ(stream.get_status(), UDP_STREAM_STATUS_CONNECT);
  std::vector<SENT> sent = recorder.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes[3], UDP_STREAM_STATUS_CLOSED);

  dispatch(stream_datagram(0, 0, UDP_STREAM_STATUS_ACCEPT, id, REMOTE_ID));
  EXPECT_TRUE(stream.is_open());
  sent = recorder.take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bytes, stream_datagram(0, 0, UDP_STREAM_STATUS_OPEN, REMOTE_ID, id));
}

TEST_F(StreamDispatch, DuplicateDataIsAcknowledgedAgainButTakenOnce) {
  open(stream);
  uint16_t id = stream.local_id.load();
  std::vector<uint8_t> data = stream_datagram(0, 0, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID, {1, 2, 3});
  dispatch(data);
  dispatch(data);
  EXPECT_EQ(stream.bytes_available(), 3u);
  std::vector<SENT> sent = recorder.take();
  ASSERT_EQ(sent.size(), 2u);
  for (const SENT& s : sent) {
    EXPECT_EQ(s.bytes.size(), 8u);
    EXPECT_EQ(s.bytes[1], 1);  // acknowledges sequence 0
  }
  uint8_t out[8] = {};
  EXPECT_EQ(stream.read_available(out, 1, 8, 0), 3u);
  EXPECT_EQ(out[2], 3);
  // A bare header out of sequence is not answered (no ping-pong of headers).
  dispatch(stream_datagram(5, 0, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID));
  EXPECT_TRUE(recorder.take().empty());
}

TEST_F(StreamDispatch, FullRingDropsUnansweredAndTheReaderAsksAgain) {
  open(stream);
  uint16_t id = stream.local_id.load();
  dispatch(stream_datagram(0, 0, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID, std::vector<uint8_t>(250, 7)));
  recorder.take();
  dispatch(stream_datagram(1, 0, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID, std::vector<uint8_t>(10, 8)));
  EXPECT_TRUE(recorder.take().empty());  // dropped, not acknowledged, no answer
  EXPECT_EQ(stream.bytes_available(), 250u);
  EXPECT_EQ(stream.receive_sequence.load(), 1);

  uint8_t out[255];
  EXPECT_EQ(stream.read_available(out, 1, 255, 0), 250u);
  std::vector<SENT> sent = recorder.take();
  ASSERT_EQ(sent.size(), 1u);  // "send it again now"
  EXPECT_EQ(sent[0].bytes[1], 1);
  dispatch(stream_datagram(1, 0, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID, std::vector<uint8_t>(10, 8)));
  EXPECT_EQ(stream.bytes_available(), 10u);
}

TEST_F(StreamDispatch, AcknowledgementsOnlyOfDatagramsInFlight) {
  open(stream);
  uint16_t id = stream.local_id.load();
  uint8_t bytes[300];
  std::memset(bytes, 0x42, sizeof(bytes));
  ASSERT_EQ(stream.send(bytes, 300, 0), 300u);  // one datagram sent, 45 bytes waiting
  EXPECT_EQ(stream.send_sequence.load(), 1);
  recorder.take();

  // The peer claims to have five datagrams; only one was ever sent.
  dispatch(stream_datagram(0, 5, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID));
  EXPECT_EQ(stream.acknowledged.load(), 0);
  std::vector<SENT> sent = recorder.take();
  ASSERT_EQ(sent.size(), 1u);  // the unacknowledged datagram is sent again
  EXPECT_EQ(sent[0].bytes.size(), 8u + 255u);
  EXPECT_EQ(sent[0].bytes[0], 0);

  dispatch(stream_datagram(0, 1, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID));
  EXPECT_EQ(stream.acknowledged.load(), 1);
  EXPECT_TRUE(recorder.take().empty());
}

TEST_F(StreamDispatch, MalformedStreamDatagramsAreDroppedUnanswered) {
  open(stream);
  uint16_t id = stream.local_id.load();
  uint32_t before = network_dropped_count();
  std::vector<std::vector<uint8_t>> bad = {
      {0, 0, 0, 130, 1, 0, 2},                                              // 7 bytes
      stream_datagram(0, 0, 140, id, REMOTE_ID),                             // unknown command
      stream_datagram(0, 0, 255, 0, REMOTE_ID),                              // unknown command
      stream_datagram(0, 0, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID,
                      std::vector<uint8_t>(256, 1)),                         // payload over 255
  };
  for (const std::vector<uint8_t>& d : bad) dispatch(d);
  EXPECT_EQ(network_dropped_count() - before, bad.size());
  EXPECT_TRUE(recorder.take().empty());
  EXPECT_TRUE(stream.is_open());
  EXPECT_EQ(stream.bytes_available(), 0u);
}

TEST_F(StreamDispatch, U16OperatorsAndTheStickyError) {
  open(stream);
  uint16_t id = stream.local_id.load();
  dispatch(stream_datagram(0, 0, UDP_STREAM_STATUS_OPEN, id, REMOTE_ID, {0x34, 0x12, 0x78, 0x56}));
  uint16_t value = 0;
  stream >> value;
  EXPECT_EQ(value, 0x1234);
  EXPECT_FALSE(stream.has_error());

  stream.error = 1;  // as after a failed read
  stream.read_u16(&value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(stream.bytes_available(), 2u);  // nothing was read
  EXPECT_TRUE(stream.has_error());
  stream.clear_error();
  stream.read_u16(&value);
  EXPECT_EQ(value, 0x5678);

  // A stream that is closing gets nothing more: the read fails at once.
  stream.status.store(UDP_STREAM_STATUS_CLOSE);
  uint32_t start = clock_milliseconds();
  stream.read_u16(&value);
  EXPECT_TRUE(stream.has_error());
  EXPECT_LT(clock_milliseconds() - start, 2000u);

  // Writing: little-endian into the current datagram.
  stream.status.store(UDP_STREAM_STATUS_OPEN);
  stream.clear_error();
  stream << uint16_t(0xBEEF);
  EXPECT_FALSE(stream.has_error());
  EXPECT_EQ(stream.current.size, 10);
  EXPECT_EQ(stream.current.data[8], 0xEF);
}

// Streams come and go on the main thread while another thread dispatches
// into the same endpoint; AddressSanitizer would see a dispatch touching a
// freed or half-reset stream.
TEST_F(StreamDispatch, StreamsComeAndGoWhileDatagramsAreDispatched) {
  std::atomic<bool> quit{false};
  recorder.pass = false;
  std::thread traffic([&] {
    uint16_t from = 1;
    while (!quit.load(std::memory_order_acquire)) {
      dispatch_bytes(endpoint, stream_datagram(0, 0, UDP_STREAM_STATUS_CONNECT, 0, from++), remote);
      dispatch_bytes(endpoint, stream_datagram(0, 0, UDP_STREAM_STATUS_OPEN, from, 7, {1}), remote);
    }
  });
  UDP_STREAM keeper(endpoint);
  for (int i = 0; i < 300; ++i) {
    UDP_STREAM* stream = HF_NEW(UDP_STREAM, endpoint);
    stream->reset(UDP_STREAM_STATUS_CLOSED, remote);
    HF_DELETE(stream);
  }
  quit.store(true, std::memory_order_release);
  traffic.join();
  EXPECT_EQ(endpoint.streams.load(), &keeper);
  EXPECT_EQ(keeper.next.load(), &stream);
}

// --- End to end --------------------------------------------------------------

// An endpoint on 127.0.0.1 with a thread that dispatches its stream datagrams.
struct PEER {
  NETWORK_ENDPOINT endpoint;
  RECORDER recorder;
  NETWORK_SEND_LOSS loss;
  std::atomic<bool> quit{false};
  std::thread receiver;

  explicit PEER(uint32_t loss_percent = 0, uint64_t seed = 0) {
    EXPECT_TRUE(endpoint.init(0, 0, NETWORK_IP_LOOPBACK));
    loss.seed = seed;
    loss.percent = loss_percent;
    recorder.loss = &loss;
    endpoint.set_send_hook(record_hook, &recorder);
    receiver = std::thread([this] {
      NETWORK_PACKET packet;
      NETWORK_ADDRESS sender;
      while (!quit.load(std::memory_order_acquire)) {
        if (packet.receive_wait(endpoint, &sender, 50) &&
            network_datagram_kind(packet) == NETWORK_DATAGRAM_STREAM) {
          udp_stream_dispatch(endpoint, packet, sender);
        }
      }
    });
  }
  ~PEER() {
    quit.store(true, std::memory_order_release);
    receiver.join();
  }
  const NETWORK_ADDRESS& address() const { return endpoint.local_address; }
};

// Polls until the condition holds or the deadline passes.
template <typename CONDITION>
bool wait_until(CONDITION condition, uint32_t deadline_ms) {
  uint32_t start = clock_milliseconds();
  while (!condition()) {
    if (clock_milliseconds() - start > deadline_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::vector<uint8_t> pattern(uint32_t n, uint32_t seed) {
  std::vector<uint8_t> bytes(n);
  for (uint32_t i = 0; i < n; ++i) bytes[i] = uint8_t((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
  return bytes;
}

TEST(StreamEndToEnd, SixHundredBytesArriveIntactInDatagramsOf255) {
  PEER host, joiner;
  UDP_STREAM accepting(host.endpoint);
  UDP_STREAM connecting(joiner.endpoint);
  accepting.accept_deffered();
  ASSERT_TRUE(connecting.connect(host.address(), 250, 10));
  ASSERT_TRUE(wait_until([&] { return accepting.is_open(); }, 10000));
  EXPECT_TRUE(accepting.connected_to().equals(joiner.address()));
  joiner.recorder.take();

  std::vector<uint8_t> bytes = pattern(600, 1);
  ASSERT_EQ(connecting.send(bytes.data(), 600, stream_timeout), 600u);
  EXPECT_EQ(connecting.current.size, 8u + 90u);  // the last 90 wait for a flush
  EXPECT_TRUE(connecting.flush());

  std::vector<uint8_t> received(600);
  ASSERT_EQ(accepting.receive(received.data(), 600, 20000), 600u);
  EXPECT_EQ(received, bytes);

  // First sendings of each data sequence: 255, 255 and 90 payload bytes.
  std::vector<uint32_t> sizes;
  std::vector<bool> seen(256, false);
  for (const SENT& s : joiner.recorder.take()) {
    if (s.bytes.size() > 8 && s.bytes[3] == UDP_STREAM_STATUS_OPEN && !seen[s.bytes[0]]) {
      seen[s.bytes[0]] = true;
      sizes.push_back(uint32_t(s.bytes.size() - 8));
    }
  }
  EXPECT_EQ(sizes, (std::vector<uint32_t>{255, 255, 90}));

  // Both ends close through the handshake.
  connecting.close(250, 10);
  EXPECT_EQ(connecting.get_status(), UDP_STREAM_STATUS_CLOSED);
  EXPECT_TRUE(wait_until([&] { return accepting.is_closed(); }, 25000));
}

TEST(StreamEndToEnd, TransferBothWaysThroughSeededLoss) {
  PEER host(10, 7), joiner(10, 8);
  UDP_STREAM accepting(host.endpoint);
  UDP_STREAM connecting(joiner.endpoint);
  accepting.accept_deffered();
  ASSERT_TRUE(connecting.connect(host.address(), 250, 40));
  ASSERT_TRUE(wait_until([&] { return accepting.is_open(); }, 10000));

  std::vector<uint8_t> bytes = pattern(1200, 2);
  ASSERT_EQ(connecting.send(bytes.data(), 1200, 20000), 1200u);
  connecting.flush();
  std::vector<uint8_t> received(1200);
  ASSERT_EQ(accepting.receive(received.data(), 1200, 60000), 1200u);
  EXPECT_EQ(received, bytes);

  // The answer goes the other way, through the u16 operators.
  uint32_t sum = 0;
  for (uint8_t b : received) sum += b;
  accepting << uint16_t(sum);
  accepting.flush();
  uint16_t answer = 0;
  for (int tries = 0; tries < 20 && !connecting.has_error() && connecting.bytes_available() < 2;
       ++tries) {
    connecting.read_available(nullptr, 2, 2, 1000);
  }
  connecting >> answer;
  EXPECT_FALSE(connecting.has_error());
  EXPECT_EQ(answer, uint16_t(sum));
  EXPECT_GT(host.loss.dropped.load() + joiner.loss.dropped.load(), 0u);
}

TEST(StreamEndToEnd, NinthUnacknowledgedDatagramIsNotSent) {
  PEER sender_peer;
  NETWORK_ENDPOINT silent;  // bound, never reads: nothing is ever acknowledged
  ASSERT_TRUE(silent.init(0, 0, NETWORK_IP_LOOPBACK));
  UDP_STREAM stream(sender_peer.endpoint);
  stream.reset(UDP_STREAM_STATUS_OPEN, silent.local_address);

  std::vector<uint8_t> bytes = pattern(9 * 255, 3);
  EXPECT_EQ(stream.send(bytes.data(), uint32_t(bytes.size()), 300), 8u * 255u);
  uint32_t first_sendings = 0, resends_of_oldest = 0;
  std::vector<bool> seen(256, false);
  std::vector<uint8_t> oldest;
  for (const SENT& s : sender_peer.recorder.take()) {
    if (s.bytes.size() <= 8) continue;
    if (!seen[s.bytes[0]]) {
      seen[s.bytes[0]] = true;
      ++first_sendings;
      if (s.bytes[0] == 0) oldest = s.bytes;
    } else if (s.bytes[0] == 0) {
      ++resends_of_oldest;
      // Filling the next datagram while the window is full must not touch
      // the oldest one, which is still being sent again.
      EXPECT_EQ(s.bytes, oldest);
    }
  }
  EXPECT_EQ(first_sendings, 8u);
  EXPECT_FALSE(seen[8]);
  EXPECT_EQ(resends_of_oldest, 3u);  // one each 100 ms while waiting for room
  // Nobody answers: the stream gives up closing after its rounds.
  stream.status.store(UDP_STREAM_STATUS_CLOSED);
}

}  // namespace

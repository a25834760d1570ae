#pragma once
// A limiter of our own on loopback whose answers a test plans request by request: proper,
// dropped, garbled, cut short, late, or the connection closed; a write may be acknowledged and
// stored wrongly, answered with something other than AA BB (Refuse), or refused and not stored
// (Discard). It serves readiness, page reads and writes, the clock, status, service commands and
// keep-alive from its own image, clock and status record, and logs every request.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "model/recorder_image.h"
#include "protocol/clock_record.h"
#include "protocol/request_frames.h"
#include "protocol/status_record.h"

class QTcpSocket;

namespace kovl::test {

// Stray: `instead` goes ahead of the proper reply, in the same write. Noise: no reply, and from
// then on one byte every `delayMs` until the connection ends.
enum class Fault {
    None,
    Drop,
    Garble,
    Cut,
    Late,
    Close,
    StoreWrongly,
    Refuse,
    Stray,
    Noise,
    Discard
};

struct Reaction {
    Reaction() = default;
    Reaction(Fault how, int delay = 0, int kept = 0, QByteArray replacement = {})
        : fault(how), delayMs(delay), keep(kept), instead(std::move(replacement)) {}

    Fault fault = Fault::None;
    int delayMs = 0;    // Late
    int keep = 0;       // Cut: bytes sent; StoreWrongly: the offset changed (0: 100)
    QByteArray instead; // Late: sent in place of the proper reply when not empty; Stray: ahead
};

// A page of `image` and a byte that, sent ahead of the page's reply, shift it into one whose
// CRC-8 still passes (its last byte then left over): the one shift only the surplus gives away.
struct CrcPassingStray {
    std::uint16_t page = 0;
    QByteArray stray;
};
std::optional<CrcPassingStray> FindCrcPassingStray(const RecorderImage& image);

class FaultPeer : public QObject {
    Q_OBJECT

  public:
    explicit FaultPeer(const RecorderImage& image);
    ~FaultPeer() override;

    quint16 port() const { return server_.serverPort(); }
    RecorderImage& image() { return *image_; }
    StatusRecordBytes status{};
    // What a clock read answers; the payloads of the clock writes, in order.
    ClockDateTime clock{2024, 5, 17, 9, 41, 30};
    std::vector<QByteArray> clockWrites;

    // `earlier`: requests with the same function, sub-code and page before this one.
    std::function<Reaction(const ParsedRequest& request, int earlier)> plan;

    const std::vector<ParsedRequest>& requests() const { return requests_; }
    // When each request came, in ms since the peer was made.
    const std::vector<qint64>& requestTimes() const { return requestTimes_; }
    int RequestsOf(std::uint8_t function, std::uint8_t subCode, std::uint16_t page) const;
    int connections() const { return connections_; }

  private:
    struct Client;
    void Accept();
    void Serve(Client& client);
    void Reply(Client& client, QByteArray reply, const Reaction& reaction);
    void SendDue(Client& client);
    void StartNoise(Client& client, int periodMs);

    QTcpServer server_;
    std::unique_ptr<RecorderImage> image_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<ParsedRequest> requests_;
    std::vector<qint64> requestTimes_;
    QElapsedTimer since_;
    int connections_ = 0;
};

} // namespace kovl::test

// Follows the instructor's record while a window shows it: looks at the
// record's fingerprint (record/store/record_signature.h) a few times a second and
// says what changed since the last look, whichever program changed it. It
// polls through the FileSystem seam rather than being told by the system, so
// that it sees a record on any file system, a network share or a FUSE mount
// included, and the tests' file systems too. It reads no results itself.
#pragma once

#include <QObject>
#include <QTimer>

#include "record/store/market_record.h"
#include "record/store/record_signature.h"

class RecordWatch : public QObject {
    Q_OBJECT

public:
    // Takes its first look now: a change is one since the watch was made.
    explicit RecordWatch(const MarketRecord& record, QObject* parent = nullptr);

    // How often it looks while it runs: a change shows well within a second,
    // and a look costs a few folder listings and one small file per market.
    static constexpr int IntervalMilliseconds = 300;

    // Looks at the record every interval, from now on; stop() ends it.
    void start();
    void stop();
    bool running() const { return timer_.isActive(); }
    // Looks now, and says what changed where anything did.
    void check();

signals:
    void changed(const RecordChange& change);

private:
    MarketRecord record_;
    QTimer timer_;
    RecordSignature last_;
};

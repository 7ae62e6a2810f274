/*
 * Compares the record's signature with the last one kept, on a timer tick or a direct check(), and
 * emits changed() on a difference.
 */
#include "app/results/record_watch.h"

RecordWatch::RecordWatch(const MarketRecord& record, QObject* parent)
    : QObject(parent), record_(record), last_(ReadRecordSignature(record_))
{
    timer_.setInterval(IntervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &RecordWatch::check);
}

void RecordWatch::start()
{
    timer_.start();
}

void RecordWatch::stop()
{
    timer_.stop();
}

void RecordWatch::check()
{
    RecordSignature now = ReadRecordSignature(record_);
    const RecordChange change = CompareRecordSignatures(last_, now);
    if (!change.any())
        return;
    // Kept before the signal, so that a slot calling check() is not told of the same change again.
    last_ = std::move(now);
    emit changed(change);
}

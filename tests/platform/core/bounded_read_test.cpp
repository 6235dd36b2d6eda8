// Reading a device whole without trusting its size.
#include "platform/core/bounded_read.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// A device that never ends, like /dev/zero or a pipe that keeps writing.
class EndlessZeros : public QIODevice {
public:
    // QIODevice refuses to read from a device that is not open.
    EndlessZeros() { open(QIODevice::ReadOnly); }
    // A sequential device has no total size to ask for, so the bound can only be kept by counting
    // what was read.
    bool isSequential() const override { return true; }

protected:
    // Fills the whole request, so no read comes up short or signals an end.
    qint64 readData(char* data, qint64 maxSize) override
    {
        std::fill_n(data, maxSize, '\0');
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(BoundedRead, TakesWhatFitsAndRefusesMore)
{
    const struct {
        const char* name;
        qint64 size;
        qint64 bound;
        bool fits;
    } rows[] = {
        {"empty", 0, 10, true},
        {"below the bound", 5, 10, true},
        {"exactly the bound, over several chunks", 200000, 200000, true},
        {"one byte over", 200001, 200000, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // QBuffer works on this array without copying it, so the array is declared first and
        // outlives the buffer.
        QByteArray content(row.size, 'x');
        QBuffer buffer(&content);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const auto read = platform::readAtMost(buffer, row.bound);
        ASSERT_EQ(read.has_value(), row.fits);
        if (row.fits)
            EXPECT_EQ(*read, content);
    }
}

TEST(BoundedRead, ADeviceThatNeverEndsStopsAtTheBound)
{
    EndlessZeros device;
    // Reaching the bound of 1048576 bytes with more to come gives no content at all, not the first
    // part of it.
    EXPECT_EQ(platform::readAtMost(device, 1 << 20), std::nullopt);
}

} // namespace

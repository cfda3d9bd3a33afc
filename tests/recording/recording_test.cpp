#include "workstation/recording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/recording/tempdir.h"

namespace {

// Little-endian bytes built by hand, independently of the code under test.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  Bytes& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return *this;
  }
  Bytes& rec(uint32_t t, int32_t v1, int32_t v2, int32_t v3, int32_t v4) {
    return u32(t).i32(v1).i32(v2).i32(v3).i32(v4);
  }
  Bytes& raw(std::initializer_list<uint8_t> xs) {
    b.insert(b.end(), xs);
    return *this;
  }
};

const double kA[4] = {0, 0, 0, 0};
const double kB[4] = {1, 1, 1, 1};

std::unique_ptr<TData> NewData(int32_t pointCount) {
  auto d = std::make_unique<TData>();
  d->PointCount = pointCount;
  return d;
}

}  // namespace

TEST(RecordingLayout, RecordAndDoubleBytes) {
  SampleRecord r;
  r.TimeMs = 0x01020304u;
  r.Value[0] = -1;
  r.Value[1] = 65535;
  r.Value[2] = INT32_MIN;
  r.Value[3] = 7;
  uint8_t out[20];
  rec::EncodeRecord(r, out);
  const uint8_t expected[20] = {0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x07, 0x00, 0x00, 0x00};
  EXPECT_EQ(0, std::memcmp(out, expected, 20));
  const SampleRecord back = rec::DecodeRecord(expected);
  EXPECT_EQ(back.TimeMs, r.TimeMs);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back.Value[i], r.Value[i]);

  uint8_t d[8];
  rec::EncodeDouble(0.5, d);  // noon
  const uint8_t half[8] = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
  EXPECT_EQ(0, std::memcmp(d, half, 8));
  EXPECT_EQ(rec::DecodeDouble(half), 0.5);
}

TEST(RecordingLayout, RecordCountFromSize) {
  struct {
    int64_t size, n;
  } cases[] = {
      {0, 0},  {8, 0},  {15, 0}, {16, 0},  // no records
      {35, 0}, {36, 1},                    // one record needs 36 bytes
      {48, 1},                             // two records without the stop time read as one
      {56, 2}, {75, 2},                    // trailing bytes that fill no record are ignored
      {16 + 20 * 10000LL, 10000},
  };
  for (const auto& c : cases) EXPECT_EQ(rec::RecordCount(c.size), c.n) << "size " << c.size;
}

TEST(RecordingLayout, AlignForwardMovesToNextBoundary) {
  struct {
    int64_t from, to;
  } cases[] = {
      {8, 28},  // a boundary moves one whole record on
      {9, 28},     {27, 28}, {28, 48},
      {4020, 4028},  // the fragment plot's example
      {0, 8},      {-12, 8},  {-13, -12},  // offsets before the first record align alike
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rec::AlignForward(c.from), c.to) << "from " << c.from;
    EXPECT_TRUE(rec::IsRecordBoundary(c.to));
  }
  EXPECT_FALSE(rec::IsRecordBoundary(9));
}

TEST(RecordingText, CutKeepsWholeUtf8Characters) {
  const std::string e = "\xC3\xA9";           // é, 2 bytes
  const std::string euro = "\xE2\x82\xAC";    // €, 3 bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes
  struct {
    std::string in;
    std::size_t keep;
  } cases[] = {
      {std::string(300, 'x'), 255},
      {std::string(255, 'x'), 255},
      {std::string(254, 'x') + e, 254},
      {std::string(253, 'x') + e, 255},
      {std::string(253, 'x') + euro, 253},
      {std::string(252, 'x') + euro + "y", 255},
      {std::string(252, 'x') + emoji, 252},
      {"Пауза", 10},
  };
  for (const auto& c : cases) {
    TEventText t = c.in;
    EXPECT_EQ(t.size(), c.keep) << c.in.size();
    EXPECT_EQ(t.view(), std::string_view(c.in).substr(0, c.keep));
  }
  // 150 Cyrillic letters (300 bytes) keep 127 letters, 254 bytes.
  std::string ya;
  for (int i = 0; i < 150; ++i) ya += "я";
  EXPECT_EQ(TEventText(ya).size(), 254u);
}

TEST(RecordingText, CutIsStableOnBrokenUtf8) {
  // What a cut leaves never ends in an incomplete sequence, so cutting it
  // again changes nothing and a load/save cycle never shrinks a text again.
  const struct {
    std::string in;
    std::size_t max;
    std::string out;
  } cases[] = {
      {"\xE2\xE2\x82", 255, ""},
      {"ab\xEF\xEF\xEF", 10, "ab"},
      {"\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},  // continuation bytes with no lead
      {"\xC3\xA9\xA9", 10, "\xC3\xA9\xA9"},                  // a whole letter and a stray byte
      {std::string(252, 'x') + "\xC3\xA9\xE2\xE2\x82", 255, std::string(252, 'x') + "\xC3\xA9"},
      {std::string(253, 'x') + "\xF0\xE2\x82\xAC", 255, std::string(253, 'x')},
  };
  for (const auto& c : cases) {
    const std::string_view once = rec::CutUtf8(c.in, c.max);
    EXPECT_EQ(once, c.out) << c.in;
    EXPECT_EQ(rec::CutUtf8(once, c.max), once) << c.in;
  }
}

TEST(EventTable, AddRefusesBeyondHundredSlots) {
  auto t = std::make_unique<TPhysEvent>();
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(t->Add(i, "Event"));
  EXPECT_FALSE(t->Add(1e9, "one too many"));
  EXPECT_EQ(t->Count, 100);
  EXPECT_EQ(t->Times[99], 99);
}

using RecordingFileTest = TempDirTest;

TEST_F(RecordingFileTest, SixteenByteFileHoldsNoRecords) {
  const std::string p = Path("empty.dat");
  WriteBytes(p, Bytes().f64(0.25).f64(0.75).b);
  auto s = rec::RecordingStream::Open(p);
  EXPECT_EQ(s->Size(), 16);
  EXPECT_EQ(s->RecordCount(), 0);
  double start = 0, stop = 0;
  EXPECT_TRUE(s->ReadStartTime(start));
  EXPECT_TRUE(s->ReadStopTime(stop));
  EXPECT_EQ(start, 0.25);
  EXPECT_EQ(stop, 0.75);

  // A page asked of an empty recording reads nothing and shows nothing stale.
  auto d = NewData(5);
  d->SampleTime[0] = 42;
  s->Seek(8);
  EXPECT_EQ(rec::Load(*s, kA, kB, *d), 0);
  EXPECT_EQ(d->PointCount, 0);
  EXPECT_EQ(s->Position(), 8);
}

TEST_F(RecordingFileTest, ThirtySixByteFileHoldsOneRecord) {
  const std::string p = Path("one.dat");
  WriteBytes(p, Bytes().f64(0.5).rec(0, 100, -200, 300, 65535).f64(0.5001).b);
  auto s = rec::RecordingStream::Open(p);
  ASSERT_EQ(s->RecordCount(), 1);
  auto d = NewData(1);
  s->Seek(8);
  ASSERT_EQ(rec::Load(*s, kA, kB, *d), 1);
  EXPECT_EQ(d->SampleTime[0], 0);
  EXPECT_EQ(d->SampleValue1[0], 100);
  EXPECT_EQ(d->SampleValue2[0], -200);
  EXPECT_EQ(d->SampleValue3[0], 300);
  EXPECT_EQ(d->SampleValue4[0], 65535);
  EXPECT_EQ(s->Position(), 28);
  double stop = 0;
  EXPECT_TRUE(s->ReadStopTime(stop));
  EXPECT_EQ(stop, 0.5001);
  EXPECT_EQ(s->Position(), 28);  // reading the times does not move the position
}

TEST_F(RecordingFileTest, FileWithoutStopTimeLosesItsLastRecord) {
  // Three records and no stop time: 68 bytes read as two records, and the last
  // 8 bytes (values 3 and 4 of record 3) are taken as the stop time.
  const std::string p = Path("cut.dat");
  WriteBytes(p, Bytes().f64(0.1).rec(0, 1, 1, 1, 1).rec(10, 2, 2, 2, 2).rec(20, 3, 3, 0x11223344, 0x55667788).b);
  auto s = rec::RecordingStream::Open(p);
  EXPECT_EQ(s->Size(), 68);
  EXPECT_EQ(s->RecordCount(), 2);
  double stop = 0;
  ASSERT_TRUE(s->ReadStopTime(stop));
  uint64_t bits;
  std::memcpy(&bits, &stop, 8);
  EXPECT_EQ(bits, 0x5566778811223344ull);
}

TEST_F(RecordingFileTest, TrailingBytesAreIgnoredByTheRecordCount) {
  const std::string p = Path("trail.dat");
  WriteBytes(p, Bytes().f64(0.1).rec(0, 1, 2, 3, 4).rec(10, 5, 6, 7, 8).f64(0.2).raw({1, 2, 3, 4, 5, 6, 7}).b);
  auto s = rec::RecordingStream::Open(p);
  EXPECT_EQ(s->Size(), 63);
  EXPECT_EQ(s->RecordCount(), 2);
  auto d = NewData(2);
  s->Seek(8);
  EXPECT_EQ(rec::Load(*s, kA, kB, *d), 2);
  EXPECT_EQ(d->SampleValue4[1], 8);
}

TEST_F(RecordingFileTest, PageStopsAtTheRecordAreaAndNeverTakesTheStopTimeForASample) {
  // Two records and 20 bytes more, which a reader of whole records from the
  // position would take for a third.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } files[] = {
      {"no stop time", Bytes().f64(0.1).rec(0, 1, 1, 1, 1).rec(10, 2, 2, 2, 2).rec(20, 3, 3, 3, 3).b},
      {"12 bytes after the stop time",
       Bytes().f64(0.1).rec(0, 1, 1, 1, 1).rec(10, 2, 2, 2, 2).f64(0.2).raw({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}).b},
  };
  const struct {
    int64_t from;
    int32_t ask, got;
  } pages[] = {{8, 5, 2}, {28, 3, 1}, {48, 1, 0}, {60, 1, 0}, {200, 1, 0}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    const std::string p = Path("page.dat");
    WriteBytes(p, f.bytes);
    auto s = rec::RecordingStream::Open(p);
    ASSERT_EQ(s->Size(), 68);
    ASSERT_EQ(s->RecordCount(), 2);
    for (const auto& page : pages) {
      SCOPED_TRACE("from " + std::to_string(page.from));
      s->Seek(page.from);
      EXPECT_EQ(s->RecordsLeft(), page.got > 0 ? (48 - page.from) / 20 : 0);
      auto d = NewData(page.ask);
      EXPECT_EQ(rec::Load(*s, kA, kB, *d), page.got);
      EXPECT_EQ(d->PointCount, page.got);
      EXPECT_EQ(s->Position(), page.from + 20 * page.got);
      if (page.got > 0) {
        EXPECT_EQ(d->SampleValue1[page.got - 1], 2);
      }
    }
  }
}

TEST_F(RecordingFileTest, LoadCalibratesWithThePairsGivenAndReadsTimeUnsigned) {
  const std::string p = Path("cal.dat");
  WriteBytes(p, Bytes()
                    .f64(0.3)
                    .rec(0, 10, -10, 0, 1000)
                    .rec(1234, 20, -20, 1, 2000)
                    .rec(0xFFFFFFFFu, -1, INT32_MIN, INT32_MAX, 0)
                    .f64(0.4)
                    .b);
  auto s = rec::RecordingStream::Open(p);
  const double a[4] = {1.5, -2, 0, 100};
  const double b[4] = {0.5, 3, -1, 0.001};
  auto d = NewData(3);
  d->StartTime = 0.9;
  s->Seek(8);
  ASSERT_EQ(rec::Load(*s, a, b, *d), 3);
  EXPECT_EQ(d->PointCount, 3);
  EXPECT_EQ(d->StartTime, 0.9);  // untouched
  EXPECT_DOUBLE_EQ(d->SampleTime[1], 1.234);
  EXPECT_DOUBLE_EQ(d->SampleTime[2], 4294967.295);
  EXPECT_DOUBLE_EQ(d->SampleValue1[0], 6.5);
  EXPECT_DOUBLE_EQ(d->SampleValue2[1], -62);
  EXPECT_DOUBLE_EQ(d->SampleValue3[1], -1);
  EXPECT_DOUBLE_EQ(d->SampleValue4[1], 102);
  EXPECT_DOUBLE_EQ(d->SampleValue1[2], 1);
  EXPECT_DOUBLE_EQ(d->SampleValue2[2], INT32_MIN * 3.0 - 2);
  EXPECT_DOUBLE_EQ(d->SampleValue3[2], -static_cast<double>(INT32_MAX));
  EXPECT_EQ(s->Position(), 68);

  // Loading again with other pairs gives the new scale; the file is unchanged.
  const auto before = ReadBytes(p);
  const double b2[4] = {2, 2, 2, 2};
  d->PointCount = 2;
  s->Seek(28);
  ASSERT_EQ(rec::Load(*s, kA, b2, *d), 2);
  EXPECT_EQ(d->SampleValue1[0], 40);
  EXPECT_EQ(d->SampleValue1[1], -2);
  EXPECT_EQ(ReadBytes(p), before);

  EXPECT_EQ(d->Channel(2), d->SampleValue2);
  EXPECT_EQ(d->Channel(0), nullptr);
  EXPECT_EQ(d->Channel(5), nullptr);
}

TEST_F(RecordingFileTest, LoadNeverReadsOrWritesBeyondThePage) {
  // 10,005 records: a page is at most 10,000 samples, and a request for more
  // than the file holds is cut to what it holds.
  const int n = 10005;
  Bytes b;
  b.f64(0.1);
  for (int k = 0; k < n; ++k) b.rec(static_cast<uint32_t>(10 * k), k, -k, 2 * k, 3);
  b.f64(0.2);
  const std::string p = Path("long.dat");
  WriteBytes(p, b.b);
  auto s = rec::RecordingStream::Open(p);
  ASSERT_EQ(s->RecordCount(), n);

  auto d = NewData(20000);
  s->Seek(8);
  EXPECT_EQ(rec::Load(*s, kA, kB, *d), TData::Capacity);
  EXPECT_EQ(d->PointCount, TData::Capacity);
  EXPECT_EQ(d->SampleValue1[9999], 9999);
  EXPECT_EQ(s->Position(), 8 + 20 * 10000);

  d->PointCount = 50;  // only 5 whole records remain
  EXPECT_EQ(rec::Load(*s, kA, kB, *d), 5);
  EXPECT_EQ(d->PointCount, 5);
  EXPECT_EQ(d->SampleValue1[4], 10004);
  EXPECT_EQ(s->Position(), 8 + 20 * 10005);

  d->PointCount = 0;
  EXPECT_EQ(rec::Load(*s, kA, kB, *d), 0);
  d->PointCount = -3;
  s->Seek(8);
  EXPECT_EQ(rec::Load(*s, kA, kB, *d), 0);
  EXPECT_EQ(d->PointCount, -3);
  EXPECT_EQ(s->Position(), 8);

  // Bulk reads larger than a page still come back whole.
  std::vector<SampleRecord> all(n + 3);
  EXPECT_EQ(s->ReadRecords(all.data(), n + 3), n);
  EXPECT_EQ(all[n - 1].Value[0], n - 1);
  EXPECT_EQ(all[n - 1].TimeMs, 10u * (n - 1));
}

TEST_F(RecordingFileTest, WriterBuildsTheLayoutTickByTick) {
  const std::string p = Path("rec.dat");
  SampleRecord r[3];
  for (int k = 0; k < 3; ++k) {
    r[k].TimeMs = static_cast<uint32_t>(10 * k);
    for (int c = 0; c < 4; ++c) r[k].Value[c] = 100 * k + c - 1;
  }
  {
    auto s = rec::RecordingStream::Create(p);
    EXPECT_TRUE(s->Writable());
    s->WriteDouble(0.375);
    for (const auto& x : r) {
      s->WriteRecord(x);
      // Each tick is in the file as soon as it is written.
      EXPECT_EQ(s->Size(), s->Position());
    }
    EXPECT_EQ(s->Size(), 68);
    EXPECT_EQ(s->RecordCount(), 2);  // a running recording has no stop time yet
    s->WriteDouble(0.5);
    EXPECT_EQ(s->RecordCount(), 3);

    // The same stream is then browsed.
    auto d = NewData(3);
    s->Seek(8);
    ASSERT_EQ(rec::Load(*s, kA, kB, *d), 3);
    EXPECT_EQ(d->SampleValue4[2], 202);
  }
  const auto bytes = ReadBytes(p);
  Bytes expected;
  expected.f64(0.375);
  for (const auto& x : r) expected.rec(x.TimeMs, x.Value[0], x.Value[1], x.Value[2], x.Value[3]);
  expected.f64(0.5);
  EXPECT_EQ(bytes, expected.b);

  // The whole-file writer of the page export gives the same bytes.
  const std::string q = Path("short.dat");
  rec::WriteRecordingFile(q, 0.375, r, 3, 0.5);
  EXPECT_EQ(ReadBytes(q), expected.b);
  rec::WriteRecordingFile(q, 0.1, nullptr, 0, 0.2);
  EXPECT_EQ(ReadBytes(q).size(), 16u);

  // Create truncates an existing file.
  auto s = rec::RecordingStream::Create(p);
  EXPECT_EQ(s->Size(), 0);
}

TEST_F(RecordingFileTest, RecordWriterWritesBesideTheStreamAndOutlivesIt) {
  // What the exchange thread writes through: offsets of its own, the
  // stream's position untouched, still working once the stream is closed.
  const std::string p = Path("rec.dat");
  const SampleRecord a{10, {1, 2, 3, 4}}, b{20, {-5, 6, 7, 8}};
  std::unique_ptr<rec::RecordWriter> w;
  {
    auto s = rec::RecordingStream::Create(p);
    s->WriteDouble(0.25);
    w = s->MakeRecordWriter();
    w->WriteRecordAt(8, a);
    EXPECT_EQ(s->Position(), 8);
    EXPECT_EQ(s->RecordCount(), 0);  // no stop time yet
    s->Seek(8);
    SampleRecord back;
    ASSERT_EQ(s->ReadRecords(&back, 1), 1);
    EXPECT_EQ(back.Value[0], 1);
  }
  w->WriteRecordAt(28, b);
  // A record written in part is taken off again.
  w->WriteRecordAt(48, b);
  w->Truncate(48);
  Bytes expected;
  expected.f64(0.25).rec(10, 1, 2, 3, 4).rec(20, -5, 6, 7, 8);
  EXPECT_EQ(ReadBytes(p), expected.b);

  WriteBytes(Path("ro.dat"), Bytes().f64(0.1).f64(0.2).b);
  EXPECT_THROW(rec::RecordingStream::Open(Path("ro.dat"))->MakeRecordWriter(), rec::EFileError);
}

TEST_F(RecordingFileTest, CompanionsReachTheDiskThroughTheFlushThreadWhileItRuns) {
  // Which files were put on the disk, and whether by the caller's thread.
  // The watch can hold the thread that syncs, as a slow disk would.
  std::mutex m;
  std::condition_variable cv;
  bool held = false, release = false;
  std::vector<std::pair<std::string, bool>> synced;
  const std::thread::id caller = std::this_thread::get_id();
  rec::SetSyncWatch([&](const std::string& path) {
    std::unique_lock<std::mutex> lock(m);
    synced.emplace_back(path, std::this_thread::get_id() == caller);
    if (!held) {
      held = true;
      cv.notify_all();
      cv.wait(lock, [&] { return release; });
    }
  });
  struct Unwatch {
    ~Unwatch() { rec::SetSyncWatch(nullptr); }
  } unwatch;
  auto s = rec::RecordingStream::Create(Path("run.dat"));
  const std::string evt = Path("run.evt"), txt = Path("run.txt");
  WriteBytes(evt, {1, 2, 3});
  WriteBytes(txt, {'a', '\n'});

  // While a recording is written: handed to the flush thread, and the caller
  // goes on while the disk (here the watch) holds that thread.
  s->StartFlushing(600000);
  s->SyncCompanion(evt);
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return held; })) << "never synced";
  }
  s->SyncCompanion(txt);
  s->SyncCompanion(evt);
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  // What was handed over before the end is on the disk when it returns.
  s->StopFlushing();
  {
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(synced, (std::vector<std::pair<std::string, bool>>{{evt, false}, {txt, false}, {evt, false}}));
    synced.clear();
  }

  // Without the flush thread (browsing, Stop): here, and a failure is told.
  s->SyncCompanion(txt);
  EXPECT_EQ(synced, (std::vector<std::pair<std::string, bool>>{{txt, true}}));
  try {
    s->SyncCompanion(Path("gone.evt"));
    ADD_FAILURE() << "no error";
  } catch (const rec::EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(Path("gone.evt")), std::string::npos) << e.what();
  }
}

TEST_F(RecordingFileTest, FileErrorsAreReportedWithTheFileName) {
  const std::string missing = Path("missing.dat");
  try {
    rec::RecordingStream::Open(missing);
    FAIL() << "no error";
  } catch (const rec::EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(rec::RecordingStream::Create(Path("no/such/dir.dat")), rec::EFileError);
  EXPECT_THROW(rec::RecordingStream::Open(dir_.string()), rec::EFileError);
  EXPECT_THROW(rec::WriteRecordingFile(Path("no/such/dir.dat"), 0, nullptr, 0, 0), rec::EFileError);

  const std::string p = Path("ro.dat");
  WriteBytes(p, Bytes().f64(0.1).f64(0.2).b);
  auto s = rec::RecordingStream::Open(p);
  EXPECT_FALSE(s->Writable());
  EXPECT_THROW(s->WriteDouble(1), rec::EFileError);
  EXPECT_EQ(ReadBytes(p).size(), 16u);
  EXPECT_THROW(s->Seek(-1), std::invalid_argument);

  // Short reads: the Try forms and ReadBuffer leave value and position alone.
  s->Seek(12);
  double v = 7;
  EXPECT_FALSE(s->TryReadDouble(v));
  EXPECT_EQ(v, 7);
  uint8_t buf[8] = {};
  EXPECT_THROW(s->ReadBuffer(buf, 8), rec::EFileError);
  EXPECT_EQ(s->Position(), 12);
  uint32_t t = 9;
  EXPECT_TRUE(s->TryReadTimeMs(t));
  EXPECT_EQ(s->Position(), 16);
  EXPECT_FALSE(s->TryReadTimeMs(t));
  s->Seek(1000);  // past the end: reads find nothing
  EXPECT_EQ(s->Read(buf, 8), 0u);
  SampleRecord r;
  EXPECT_EQ(s->ReadRecords(&r, 1), 0);

  const std::string tiny = Path("tiny.dat");
  WriteBytes(tiny, {1, 2, 3});
  auto st = rec::RecordingStream::Open(tiny);
  double start = 5;
  EXPECT_FALSE(st->ReadStartTime(start));
  EXPECT_FALSE(st->ReadStopTime(start));
  EXPECT_EQ(start, 5);
  EXPECT_EQ(st->RecordCount(), 0);
}

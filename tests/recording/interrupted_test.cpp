// Recordings that ended without Stop, a full disk at Stop, and files of the
// chosen names that are no regular files.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "tests/recording/tempdir.h"
#include "workstation/recfiles.h"
#include "workstation/recording.h"

namespace {

// n records of t = 10·k ms and values k, -k, 1000 + k, 7 after the start time.
std::vector<uint8_t> Records(double start, int n) {
  std::vector<uint8_t> b(8 + 20 * size_t(n));
  rec::EncodeDouble(start, b.data());
  for (int k = 0; k < n; ++k) {
    SampleRecord r;
    r.TimeMs = uint32_t(10 * k);
    r.Value[0] = k;
    r.Value[1] = -k;
    r.Value[2] = 1000 + k;
    r.Value[3] = 7;
    rec::EncodeRecord(r, b.data() + 8 + 20 * k);
  }
  return b;
}

// Reads every record of the stream and checks they are those Records made.
void ExpectRecords(rec::RecordingStream& s, int n) {
  ASSERT_EQ(s.RecordCount(), n);
  std::vector<SampleRecord> got(size_t(n) + 1);
  s.Seek(8);
  ASSERT_EQ(s.ReadRecords(got.data(), n + 1), n);
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(got[size_t(k)].TimeMs, uint32_t(10 * k)) << k;
    EXPECT_EQ(got[size_t(k)].Value[2], 1000 + k) << k;
  }
}

using InterruptedTest = TempDirTest;

TEST(InterruptedLayout, OnlySixteenPlusWholeRecordsIsComplete) {
  struct {
    int64_t size, records;
  } cases[] = {
      {7, -1},  {8, 0},   {15, 0},  {16, -1}, {28, 1},  {35, 1},
      {36, -1}, {48, 2},  {55, 2},  {56, -1}, {8 + 20 * 1000, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(rec::InterruptedRecordCount(c.size), c.records) << c.size;

  EXPECT_DOUBLE_EQ(rec::CompletedStopTime(0.5, 3600000), 0.5 + 1.0 / 24);
  // Past midnight the stop time wraps, as a stop time does.
  EXPECT_NEAR(rec::CompletedStopTime(23.5 / 24, 3600000), 0.5 / 24, 1e-12);
}

TEST_F(InterruptedTest, OpenCompletesTheFileKeepingEveryRecord) {
  // cut: bytes of the next record, whose write was cut off. At 8 the file
  // has the complete layout, and its last 8 bytes (that record's time and
  // first value) are no time of day, so no stop time.
  for (int cut : {0, 1, 7, 8, 19}) {
    for (int n : {0, 1, 5}) {
      // Record 1 at 0 ms with a first value of 0 reads as a stop time at
      // midnight: an empty recording either way.
      if (cut == 8 && n == 0) continue;
      SCOPED_TRACE("records " + std::to_string(n) + ", cut " + std::to_string(cut));
      const std::string p = Path("run.dat");
      std::vector<uint8_t> bytes = Records(0.25, n + 1);
      bytes.resize(8 + 20 * size_t(n) + size_t(cut));
      WriteBytes(p, bytes);

      rec::TInterruption found;
      auto s = rec::RecordingStream::OpenRecording(p, found);
      EXPECT_TRUE(found.Interrupted);
      EXPECT_TRUE(found.Completed) << found.Reason;
      EXPECT_EQ(found.Records, n);
      EXPECT_EQ(found.CutBytes, cut);
      EXPECT_FALSE(s->Writable());

      const std::vector<uint8_t> after = ReadBytes(p);
      ASSERT_EQ(after.size(), 16 + 20 * size_t(n));
      EXPECT_TRUE(std::equal(after.begin(), after.end() - 8, Records(0.25, n).begin()));
      const double stop = rec::DecodeDouble(after.data() + after.size() - 8);
      EXPECT_DOUBLE_EQ(stop, rec::CompletedStopTime(0.25, n > 0 ? uint32_t(10 * (n - 1)) : 0));
      ExpectRecords(*s, n);
      double read = 0;
      EXPECT_TRUE(s->ReadStopTime(read));
      EXPECT_EQ(read, stop);

      // Open again: a complete recording, read exactly as any other.
      s.reset();
      s = rec::RecordingStream::OpenRecording(p, found);
      EXPECT_FALSE(found.Interrupted);
      EXPECT_EQ(ReadBytes(p), after);
    }
  }
}

TEST(InterruptedLayout, CompletedStopTimeIsATimeOfDay) {
  // Start plus the last record's time landing on midnight, from either
  // side, the start time as the clock gives it: the fraction of a date.
  for (uint32_t startMs : {1u, 7920u, 21600000u, 64800001u, 86399999u}) {
    const double date = 40768 + startMs / 86400000.0;
    const double start = date - std::trunc(date);
    const uint32_t toMidnight = 86400000u - startMs;
    for (uint32_t last : {0u, 999u, toMidnight - 1, toMidnight, toMidnight + 1}) {
      const double t = rec::CompletedStopTime(start, last);
      EXPECT_TRUE(rec::IsTimeOfDay(t)) << startMs << " ms + " << last << " ms = " << t;
    }
  }
  struct {
    double t;
    bool timeOfDay;
  } cases[] = {{0.0, true},  {1.0 / 86400000, true}, {0.5, true},     {1 - 1.0 / 86400000, true},
               {-0.0, false}, {7.7e-304, false},      {1e-10, false},  {1.0, false},
               {-0.25, false}, {NAN, false},          {INFINITY, false}};
  for (const auto& c : cases) EXPECT_EQ(rec::IsTimeOfDay(c.t), c.timeOfDay) << c.t;
}

// Files the program writes, each as it stands on disk, and files it never
// writes: the first open as recordings, unchanged; the second are refused
// with a message that names them, and never written to.
TEST_F(InterruptedTest, FilesThatCannotBeRecordingsAreRefusedAndLeftUntouched) {
  auto recording = [](double start, std::vector<uint32_t> times, std::optional<double> stop) {
    std::vector<uint8_t> b(8 + 20 * times.size());
    rec::EncodeDouble(start, b.data());
    for (size_t k = 0; k < times.size(); ++k) rec::EncodeRecord({times[k], {int32_t(k), 2, 3, 4}}, b.data() + 8 + 20 * k);
    if (stop) {
      b.resize(b.size() + 8);
      rec::EncodeDouble(*stop, b.data() + b.size() - 8);
    }
    return b;
  };
  std::vector<uint32_t> rising(300);
  for (size_t k = 0; k < rising.size(); ++k) rising[k] = uint32_t(10 * k);
  const std::string text = "Date: 13-8-11\nTime: 09:05:03\nOperator: \n";

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* refusal;  // a part of the message; nullptr: opens
  };
  std::vector<uint32_t> back = rising;
  back[150] = back[148];
  std::vector<uint32_t> lateBack = rising;
  lateBack[250] = 0;  // past the records looked at: a damaged recording still opens
  const Case cases[] = {
      {"stopped before its first record", recording(0.5, {}, 0.5), nullptr},
      {"started at midnight", recording(0, rising, 0.25), nullptr},
      {"passed midnight", recording(0.99, rising, 0.01), nullptr},
      {"exported page, stop time of its recording", recording(0.25, {120000, 120010, 120020}, 0.1), nullptr},
      {"exported page across the 32-bit clock's wrap", recording(0.25, {4294967286u, 4294967296u - 1, 4, 14}, 0.3),
       nullptr},
      {"times that stand still", recording(0.25, {0, 10, 10, 20}, 0.5), nullptr},
      {"backwards after the records looked at", recording(0.25, lateBack, 0.5), nullptr},
      {"empty", {}, "it holds 0 bytes"},
      {"seven bytes", {1, 2, 3, 4, 5, 6, 7}, "it holds 7 bytes"},
      {"a description", std::vector<uint8_t>(text.begin(), text.end()), "no start time"},
      {"start time not a number", recording(NAN, rising, 0.5), "no start time"},
      {"start time a whole day", recording(1.0, rising, 0.5), "no start time"},
      {"start time negative", recording(-0.25, rising, 0.5), "no start time"},
      {"start time the bytes of a record", recording(7.7e-304, rising, 0.5), "no start time"},
      {"record times run backwards", recording(0.25, back, 0.5), "record 151 is earlier than record 150"},
      {"backwards without a stop time", recording(0.25, {0, 10, 5}, std::nullopt), "record 3 is earlier than record 2"},
      {"backwards with a cut stop time", recording(0.25, {0, 20, 10}, 1e-310), "record 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = Path("file.dat");
    WriteBytes(p, c.bytes);
    rec::TInterruption found;
    if (!c.refusal) {
      auto s = rec::RecordingStream::OpenRecording(p, found);
      EXPECT_FALSE(found.Interrupted);
      EXPECT_EQ(s->RecordCount(), rec::RecordCount(int64_t(c.bytes.size())));
    } else {
      try {
        rec::RecordingStream::OpenRecording(p, found);
        ADD_FAILURE() << "opened";
      } catch (const rec::EFileError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("The file \"" + p + "\" is not a recording: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
      }
    }
    EXPECT_EQ(ReadBytes(p), c.bytes);
  }
}

TEST_F(InterruptedTest, RecordingsOfMoreThanTwoGigabytesAndADayOpen) {
  // 2.2 GB, more than a day at 1 ms, sparse: only the first records and the
  // last hold their bytes. Complete, then interrupted with a cut record.
  const std::string p = Path("long.dat");
  const int64_t n = 110'000'000;
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> head = Records(0.875, 300);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
  uint8_t tail[28];
  rec::EncodeRecord({uint32_t(n - 1), {1, 2, 3, 4}}, tail);
  rec::EncodeDouble(0.9, tail + 20);  // more than a day later, past midnight
  ASSERT_EQ(::pwrite(fd, tail, 28, 8 + 20 * (n - 1)), 28);
  ::close(fd);

  rec::TInterruption found;
  auto s = rec::RecordingStream::OpenRecording(p, found);
  EXPECT_FALSE(found.Interrupted);
  EXPECT_EQ(s->RecordCount(), n);
  s.reset();

  std::filesystem::resize_file(p, 8 + 20 * n + 7);
  s = rec::RecordingStream::OpenRecording(p, found);
  EXPECT_TRUE(found.Completed) << found.Reason;
  EXPECT_EQ(found.Records, n);
  EXPECT_EQ(std::filesystem::file_size(p), uint64_t(16 + 20 * n));
  double stop = 0;
  ASSERT_TRUE(s->ReadStopTime(stop));
  EXPECT_DOUBLE_EQ(stop, rec::CompletedStopTime(0.875, uint32_t(n - 1)));
}

TEST_F(InterruptedTest, AFileThatCannotBeWrittenIsReadWholeAndLeftAsItWas) {
  // Another program still records into it (it holds the lock a recording
  // takes); a read-only medium gives the same path.
  const std::string p = Path("live.dat");
  std::vector<uint8_t> bytes = Records(0.75, 4);
  bytes.insert(bytes.end(), {1, 2, 3});
  WriteBytes(p, bytes);
  const int writer = ::open(p.c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);

  rec::TInterruption found;
  auto s = rec::RecordingStream::OpenRecording(p, found);
  // A new recording of that name is refused through the same lock, before
  // a byte changes.
  EXPECT_TRUE(rec::RecordingInUse(p));
  try {
    rec::RecordingStream::Create(p);
    ADD_FAILURE() << "a file another program records into was created anew";
  } catch (const rec::EFileError& e) {
    EXPECT_EQ(e.what(), rec::RecordingInUseError(p));
  }
  ::close(writer);
  EXPECT_FALSE(rec::RecordingInUse(p));
  EXPECT_TRUE(found.Interrupted);
  EXPECT_FALSE(found.Completed);
  EXPECT_FALSE(found.Reason.empty());
  EXPECT_EQ(ReadBytes(p), bytes);

  // Every reader sees four records and a stop time after them.
  EXPECT_EQ(s->Size(), 16 + 4 * 20);
  ExpectRecords(*s, 4);
  double stop = 0;
  ASSERT_TRUE(s->ReadStopTime(stop));
  EXPECT_DOUBLE_EQ(stop, rec::CompletedStopTime(0.75, 30));
  auto d = std::make_unique<TData>();
  d->PointCount = 10;
  const double a[4] = {0, 0, 0, 0}, b[4] = {1, 1, 1, 1};
  s->Seek(8);
  EXPECT_EQ(rec::Load(*s, a, b, *d), 4);
  EXPECT_EQ(d->SampleTime[3], 0.03);

  const std::string text = rec::InterruptionMessage(p, found);
  EXPECT_NE(text.find("left as it was"), std::string::npos) << text;
  EXPECT_NE(text.find("4 records"), std::string::npos) << text;
  found.Completed = true;
  EXPECT_NE(rec::InterruptionMessage(p, found).find("completed"), std::string::npos);
}

// The stop time of a recording whose disk fills up at every offset from the
// start of the last record to the end of the stop time: the file always ends
// complete, with every record before the one that had to go.
TEST_F(InterruptedTest, StopTimeOnAFullDiskCutsBackUntilItFits) {
  constexpr int kRecords = 6;
  const int64_t lastRecord = 8 + 20 * (kRecords - 1);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  for (int64_t limit = lastRecord; limit <= lastRecord + 20 + 8; ++limit) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    const std::string p = Path("full.dat");
    auto s = rec::RecordingStream::Create(p);
    rlimit small = saved;
    small.rlim_cur = rlim_t(limit);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // As the tick writes: each record whole or the file cut back to the last.
    int64_t end = 8;
    try {
      const std::vector<uint8_t> head = Records(0.5, kRecords);
      s->Write(head.data(), 8);
      for (int k = 0; k < kRecords; ++k) {
        s->Seek(end);
        s->Write(head.data() + 8 + 20 * k, 20);
        end += 20;
      }
    } catch (const rec::EFileError&) {
      s->Truncate(end);
    }
    std::string error;
    const int64_t dropped = rec::AppendStopTime(*s, end, 0.625, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    const int written = int((end - 8) / 20) + int(std::max<int64_t>(dropped, 0));
    EXPECT_EQ(written, std::min<int64_t>(kRecords, (limit - 8) / 20));
    ASSERT_GE(dropped, 0);
    EXPECT_EQ(dropped > 0, !error.empty());
    EXPECT_LE(dropped, 1);
    const std::vector<uint8_t> after = ReadBytes(p);
    ASSERT_EQ(int64_t(after.size()), end + 8);
    EXPECT_EQ(rec::DecodeDouble(after.data() + end), 0.625);
    auto r = rec::RecordingStream::Open(p);
    ExpectRecords(*r, int((end - 8) / 20));
  }
  ::signal(SIGXFSZ, oldHandler);
}

TEST_F(InterruptedTest, OddFilesAtTheChosenNamesAreRefusedWithoutWaiting) {
  for (const char* name : {"pipe.dat", "pipe.evt", "pipe.txt"}) ASSERT_EQ(::mkfifo(Path(name).c_str(), 0666), 0);
  std::filesystem::create_directory(Path("dir.dat"));

  // Named, and said to be no regular file (a pipe without a reader, too,
  // which refuses a writer's open with "No such device or address").
  auto expectRefused = [](auto&& fn, const std::string& path) {
    try {
      fn();
      ADD_FAILURE() << "not refused: " << path;
    } catch (const rec::EFileError& e) {
      EXPECT_EQ(std::string(e.what()).substr(std::string(e.what()).find('"')),
                "\"" + path + "\": it is not a regular file");
    }
  };
  for (const char* name : {"pipe.dat", "dir.dat", "/dev/null"}) {
    const std::string p = name[0] == '/' ? name : Path(name);
    expectRefused([&] { rec::RecordingStream::Open(p); }, p);
    rec::TInterruption found;
    expectRefused([&] { rec::RecordingStream::OpenRecording(p, found); }, p);
  }
  expectRefused([&] { rec::RecordingStream::Create(Path("pipe.dat")); }, Path("pipe.dat"));
  auto table = std::make_unique<TPhysEvent>();
  expectRefused([&] { rec::ReadEventFile(Path("pipe.evt"), *table); }, Path("pipe.evt"));
  expectRefused([&] { rec::WriteEventFile(Path("pipe.evt"), *table); }, Path("pipe.evt"));
  std::vector<std::string> lines;
  expectRefused([&] { rec::ReadDescriptionFile(Path("pipe.txt"), lines); }, Path("pipe.txt"));
  expectRefused([&] { rec::WriteDescriptionFile(Path("pipe.txt"), {"x"}); }, Path("pipe.txt"));
  struct stat st {};
  ASSERT_EQ(::stat(Path("pipe.evt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(InterruptedTest, EventFileIsRewrittenInPlaceAtItsFullSize) {
  // A shorter new content never leaves stale bytes, and the file is never
  // emptied first: a longer old file is cut only after the write.
  const std::string p = Path("run.txt");
  rec::WriteDescriptionFile(p, {"a long first line", "second"});
  rec::WriteDescriptionFile(p, {"b"});
  EXPECT_EQ(ReadBytes(p), (std::vector<uint8_t>{'b', '\n'}));
  auto t = std::make_unique<TPhysEvent>();
  t->Add(1.5, "Event1");
  rec::WriteEventFile(Path("run.evt"), *t);
  EXPECT_EQ(ReadBytes(Path("run.evt")).size(), rec::EventFileSize);
}

}  // namespace

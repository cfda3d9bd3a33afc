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
  // cut: bytes of a record whose write was cut off (8 would make it the
  // complete layout, which a cut file cannot be told from).
  for (int cut : {0, 1, 7, 19}) {
    for (int n : {0, 1, 5}) {
      SCOPED_TRACE("records " + std::to_string(n) + ", cut " + std::to_string(cut));
      const std::string p = Path("run.dat");
      std::vector<uint8_t> bytes = Records(0.25, n);
      bytes.insert(bytes.end(), size_t(cut), uint8_t(0xAB));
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

  // Files that do not start as this program's recordings (a description
  // opened through "All Files", a first record not at 0 ms) are read as
  // ever and never written to.
  const std::string text = "Date: 13-8-11\nTime: 09:05:03\nOperator: \n";
  std::vector<uint8_t> late = Records(0.25, 2);
  late[8] = 1;
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>(text.begin(), text.end()), late}) {
    const std::string p = Path("other.dat");
    WriteBytes(p, bytes);
    rec::TInterruption found;
    auto s = rec::RecordingStream::OpenRecording(p, found);
    EXPECT_FALSE(found.Interrupted);
    EXPECT_EQ(s->RecordCount(), rec::RecordCount(int64_t(bytes.size())));
    EXPECT_EQ(ReadBytes(p), bytes);
  }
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

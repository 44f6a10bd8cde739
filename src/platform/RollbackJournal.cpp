/*
 * Makes a group of file changes undoable by writing the old bytes to a journal before anything is
 * touched. Overwrite, Create and Remove only register changes; Begin then captures the old state
 * and writes the journal, WriteRegions and RemoveFiles change the disk, and Commit deletes the
 * journal. If the journal is still there later, RecoverJournal parses it and puts the old state
 * back. Registration has to be finished before Begin, since ToBytes is stored just once, there.
 * ToBytes and Parse must agree field for field, with little-endian numbers and a checksum at the
 * end.
 */
#include "platform/RollbackJournal.h"

#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <utility>

#include "platform/BinaryFile.h"
#include "platform/FileCopy.h"
#include "platform/GamePath.h"
#include "platform/QorError.h"

namespace qor {
namespace {

constexpr char kMagic[8] = {'Q', 'o', 'r', 'J', 'r', 'n', 'l', '2'};
constexpr qsizetype kHashSize = 8;

// A check of the journal's own bytes against a write that stopped part way or a damaged disk,
// not against anyone forging one: word by word, so a save's megabytes cost little.
QByteArray Checksum(QByteArrayView bytes) {
  // The length seeds the hash because the zero-filled tail cannot show it: "a" and "a" followed by
  // a zero byte give the same tail word but different seeds.
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(bytes.size());
  const auto mix = [&hash](std::uint64_t word) {
    hash ^= word;
    hash = ((hash << 31) | (hash >> 33)) * 0xFF51AFD7ED558CCDULL;
  };
  qsizetype at = 0;
  for (; at + 8 <= bytes.size(); at += 8) mix(qFromLittleEndian<std::uint64_t>(bytes.data() + at));
  // The last 0 to 7 bytes are packed into one word. For 11 bytes, the loop above takes 8 and bytes
  // 8, 9 and 10 land at shifts 0, 8 and 16.
  std::uint64_t tail = 0;
  for (qsizetype k = 0; at + k < bytes.size(); ++k) {
    tail |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[at + k])) << (8 * k);
  }
  mix(tail);
  hash ^= hash >> 29;
  char out[kHashSize];
  qToLittleEndian(hash, out);
  return QByteArray(out, kHashSize);
}

// These values are stored in the journal as single bytes, so renumbering them would make existing
// journals read wrongly. Parse also relies on Removed being the highest.
enum class Role : std::uint8_t { Overwritten = 0, Created = 1, Removed = 2 };

void Append(QByteArray& out, std::uint8_t value) { out.append(static_cast<char>(value)); }

template <typename T>
void AppendValue(QByteArray& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

// The 64-bit length goes first so that Reader::Bytes knows where the block ends; an empty block is
// just eight zero bytes.
void AppendBytes(QByteArray& out, const QByteArray& bytes) {
  AppendValue<std::int64_t>(out, bytes.size());
  out.append(bytes);
}

// Reads the journal's parts in order; any read past the end marks the whole reading failed.
class Reader {
 public:
  explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
  bool Ok() const { return m_ok; }
  bool AtEnd() const { return m_at == m_bytes.size(); }

  template <typename T>
  T Value() {
    if (!Take(sizeof(T))) return T{};
    // Take has already moved m_at past the value, so it is read from sizeof(T) bytes back.
    return qFromLittleEndian<T>(m_bytes.data() + m_at - static_cast<qsizetype>(sizeof(T)));
  }
  QByteArray Bytes() {
    const auto size = Value<std::int64_t>();
    // The length is compared with what remains instead of being added to m_at, so a huge stored
    // length cannot overflow the sum.
    if (!m_ok || size < 0 || size > m_bytes.size() - m_at) {
      m_ok = false;
      return {};
    }
    Take(size);
    return m_bytes.sliced(m_at - size, size).toByteArray();
  }

 private:
  bool Take(qsizetype size) {
    if (!m_ok || size > m_bytes.size() - m_at) {
      m_ok = false;
      return false;
    }
    m_at += size;
    return true;
  }
  QByteArrayView m_bytes;
  qsizetype m_at = 0;
  bool m_ok = true;
};

// What size holds depends on the role: the length before the operation for an overwritten file, -1
// for a created one, the content's length for a removed one.
struct JournalFile {
  Role role = Role::Overwritten;
  QString path;
  std::int64_t size = 0;
  QByteArray content;  // of a removed file
};

struct JournalRegion {
  std::uint32_t file = 0;
  std::int64_t offset = 0;
  QByteArray old;
};

struct ParsedJournal {
  bool outsideChange = false;
  std::vector<JournalFile> files;
  std::vector<JournalRegion> regions;
};

// The journal's content, or nothing when it is damaged or incomplete.
std::optional<ParsedJournal> Parse(const QByteArray& bytes) {
  // The shortest input let through is 16 bytes, 8 of magic and 8 of checksum, which keeps the
  // slicing below within bounds.
  if (bytes.size() < static_cast<qsizetype>(sizeof kMagic) + kHashSize ||
      !bytes.startsWith(QByteArrayView(kMagic, sizeof kMagic))) {
    return std::nullopt;
  }
  const QByteArrayView body(bytes.constData(), bytes.size() - kHashSize);
  if (Checksum(body) != bytes.right(kHashSize)) {
    return std::nullopt;
  }
  Reader reader(body.sliced(sizeof kMagic));
  ParsedJournal journal;
  journal.outsideChange = (reader.Value<std::uint32_t>() & 1U) != 0;
  const auto fileCount = reader.Value<std::uint32_t>();
  // Testing Ok in the loop condition ends the reading at the first failure, however large the
  // stored count is.
  for (std::uint32_t i = 0; i < fileCount && reader.Ok(); ++i) {
    JournalFile file;
    file.role = static_cast<Role>(reader.Value<std::uint8_t>());
    file.size = reader.Value<std::int64_t>();
    file.path = QString::fromUtf8(reader.Bytes());
    if (file.role == Role::Removed) file.content = reader.Bytes();
    // A failed read yields zeros and empty bytes, so a cut-off entry is also caught here by its
    // empty path.
    if (file.role > Role::Removed || file.path.isEmpty()) return std::nullopt;
    journal.files.push_back(std::move(file));
  }
  const auto regionCount = reader.Value<std::uint32_t>();
  for (std::uint32_t i = 0; i < regionCount && reader.Ok(); ++i) {
    JournalRegion region;
    region.file = reader.Value<std::uint32_t>();
    region.offset = reader.Value<std::int64_t>();
    region.old = reader.Bytes();
    // Regions name their file by position in the table read above, and only overwritten files have
    // old bytes to put back.
    if (region.file >= journal.files.size() ||
        journal.files[region.file].role != Role::Overwritten || region.offset < 0 ||
        region.offset + region.old.size() > journal.files[region.file].size) {
      return std::nullopt;
    }
    journal.regions.push_back(std::move(region));
  }
  // Bytes left over after the last region mean the layout was misread, so they reject the journal
  // too.
  if (!reader.Ok() || !reader.AtEnd()) return std::nullopt;
  return journal;
}

// Undoes Relative: a path stored with a leading slash lay outside the base folder, anything else
// is resolved inside it.
QString Absolute(const QString& baseFolder, const QString& stored) {
  return stored.startsWith(QLatin1Char('/')) ? ResolvePath(stored) : ResolveIn(baseFolder, stored);
}

std::int64_t SizeOf(const QString& path) {
  return BinaryFile(path, BinaryFile::Mode::Read).Length();
}

QByteArray ReadWhole(const QString& path) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  return file.ReadAt(0, file.Length());
}

}  // namespace

RollbackJournal::RollbackJournal(QString journalPath, QString baseFolder)
    : m_journalPath(ResolvePath(journalPath)), m_baseFolder(WithTrailingSlash(baseFolder)) {}

// The slash added to the base stops sibling folders from matching: with base /games/qor,
// /games/qor/saves/a.dat becomes saves/a.dat, while /games/qor2/a.dat stays absolute.
QString RollbackJournal::Relative(const QString& path) const {
  const QString resolved = QDir::cleanPath(ResolvePath(path));
  const QString base = QDir::cleanPath(ResolvePath(m_baseFolder)) + QLatin1Char('/');
  return resolved.startsWith(base) ? resolved.mid(base.size()) : resolved;
}

// The region's third field, the old bytes, stays empty until Begin reads them. Dropping empty
// writes keeps a file with nothing to change out of the journal.
void RollbackJournal::Overwrite(const QString& path, std::int64_t offset, QByteArray bytes) {
  if (bytes.isEmpty()) return;
  m_overwrites[ResolvePath(path)].push_back({offset, std::move(bytes), {}});
}

void RollbackJournal::Create(const QString& path) { m_created.push_back(ResolvePath(path)); }

void RollbackJournal::Remove(const QString& path) { m_removed[ResolvePath(path)] = {}; }

bool RollbackJournal::Empty() const {
  return m_overwrites.empty() && m_created.empty() && m_removed.empty() && !m_outsideChange;
}

QByteArray RollbackJournal::ToBytes() const {
  QByteArray out(kMagic, sizeof kMagic);
  AppendValue<std::uint32_t>(out, m_outsideChange ? 1U : 0U);
  const auto fileCount = m_overwrites.size() + m_created.size() + m_removed.size();
  AppendValue<std::uint32_t>(out, static_cast<std::uint32_t>(fileCount));
  // Overwritten files must come first in the table, in map order, because the region loop below
  // numbers them by that same order.
  for (const auto& [path, regions] : m_overwrites) {
    Append(out, static_cast<std::uint8_t>(Role::Overwritten));
    AppendValue<std::int64_t>(out, m_sizes.contains(path) ? m_sizes.at(path) : 0);
    AppendBytes(out, Relative(path).toUtf8());
  }
  for (const QString& path : m_created) {
    Append(out, static_cast<std::uint8_t>(Role::Created));
    AppendValue<std::int64_t>(out, -1);
    AppendBytes(out, Relative(path).toUtf8());
  }
  for (const auto& [path, content] : m_removed) {
    Append(out, static_cast<std::uint8_t>(Role::Removed));
    AppendValue<std::int64_t>(out, content.size());
    AppendBytes(out, Relative(path).toUtf8());
    AppendBytes(out, content);
  }
  std::size_t regionCount = 0;
  for (const auto& entry : m_overwrites) regionCount += entry.second.size();
  AppendValue<std::uint32_t>(out, static_cast<std::uint32_t>(regionCount));
  // With two overwritten files and one created, the regions carry 0 or 1, and the created file
  // sits at index 2 with no regions.
  std::uint32_t file = 0;
  for (const auto& entry : m_overwrites) {
    for (const Region& region : entry.second) {
      AppendValue<std::uint32_t>(out, file);
      AppendValue<std::int64_t>(out, region.offset);
      AppendBytes(out, region.old);
    }
    ++file;
  }
  // The checksum covers everything before it, magic included, just as Parse recomputes it.
  out.append(Checksum(out));
  return out;
}

void RollbackJournal::Begin() {
  // Writing over a journal that is still there would lose the old bytes of the operation it
  // belongs to.
  if (FileExists(m_journalPath)) {
    throw QorError(kErrPathAccess,
                   QStringLiteral("Path/File access error (an unfinished operation's journal is "
                                  "in the way): %1")
                       .arg(m_journalPath));
  }
  for (auto& [path, regions] : m_overwrites) {
    BinaryFile file(path, BinaryFile::Mode::Read);
    m_sizes[path] = file.Length();
    for (Region& region : regions) region.old = file.ReadAt(region.offset, region.bytes.size());
  }
  // A file already gone needs no removing, nor putting back.
  std::erase_if(m_removed, [](const auto& entry) { return !FileExists(entry.first); });
  for (auto& [path, content] : m_removed) content = ReadWhole(path);
  // By now all old bytes, sizes and removed contents are in memory, and no target file has been
  // changed. The journal has to be written before WriteRegions or RemoveFiles runs.
  WriteFileReplacing(m_journalPath, ToBytes());
  m_begun = true;
}

// Needs Begin first: a path without a recorded size makes m_sizes.at throw. Regions are written in
// the order they were registered, so where two overlap the later one wins.
void RollbackJournal::WriteRegions() {
  for (const auto& [path, regions] : m_overwrites) {
    BinaryFile file(path, BinaryFile::Mode::Update);
    // The file's size is what recovery checks the journal against.
    if (file.Length() != m_sizes.at(path)) {
      throw QorError(kErrPastEnd, QStringLiteral("Input past end of file: %1").arg(file.Path()));
    }
    for (const Region& region : regions) {
      file.WriteAt(region.offset, region.bytes.constData(), region.bytes.size());
    }
    // Each file is synced before control returns, so that Commit does not drop the old bytes while
    // new ones are still pending.
    file.Sync();
  }
}

void RollbackJournal::RemoveFiles() {
  for (const auto& entry : m_removed) RemoveFileIfPresent(entry.first);
}

void RollbackJournal::Commit() {
  // Without a successful Begin, a file at the journal path may belong to another operation, so it
  // must be left alone.
  if (!m_begun) return;
  RemoveFileIfPresent(m_journalPath);
  m_begun = false;
}

// Every overwritten file is checked before the first byte is put back, so a mismatch in one leaves
// all of them untouched. The journal is then deleted and reported as Damaged, not RolledBack.
JournalRecovery RecoverJournal(const QString& journalPath, const QString& baseFolder) {
  JournalRecovery recovery;
  const QString journal = ResolvePath(journalPath);
  if (!FileExists(journal)) return recovery;
  recovery.Found = true;
  const std::optional<ParsedJournal> parsed = Parse(ReadWhole(journal));
  const QString base = WithTrailingSlash(baseFolder);

  // Files of other sizes than recorded were changed since by something else: putting old
  // bytes into them would damage them.
  bool matches = parsed.has_value();
  if (matches) {
    for (const JournalFile& file : parsed->files) {
      const QString path = Absolute(base, file.path);
      if (file.role == Role::Overwritten && (!FileExists(path) || SizeOf(path) != file.size)) {
        matches = false;
      }
    }
  }
  if (!matches) {
    recovery.Damaged = true;
    RemoveFileIfPresent(journal);
    return recovery;
  }

  recovery.OutsideChange = parsed->outsideChange;
  // Last written first, so that regions written twice end with their oldest bytes.
  std::map<std::uint32_t, std::vector<const JournalRegion*>> byFile;
  for (auto it = parsed->regions.rbegin(); it != parsed->regions.rend(); ++it) {
    // The pointers refer into parsed->regions, which must not be changed while byFile is in use.
    byFile[it->file].push_back(&*it);
  }
  for (const auto& [index, regions] : byFile) {
    BinaryFile file(Absolute(base, parsed->files[index].path), BinaryFile::Mode::Update);
    for (const JournalRegion* region : regions) {
      file.WriteAt(region->offset, region->old.constData(), region->old.size());
    }
    file.Sync();
  }
  for (const JournalFile& file : parsed->files) {
    const QString path = Absolute(base, file.path);
    // A removed file that still exists was never deleted, so it is left as it is; only a missing
    // one is rebuilt from the journal.
    if (file.role == Role::Removed && !FileExists(path)) WriteFileReplacing(path, file.content);
    if (file.role == Role::Created) RemoveFileIfPresent(path);
  }
  recovery.RolledBack = true;
  // The journal goes last. If recovery is interrupted earlier, the next run can repeat it, because
  // putting the same old bytes back twice gives the same result.
  RemoveFileIfPresent(journal);
  return recovery;
}

}  // namespace qor

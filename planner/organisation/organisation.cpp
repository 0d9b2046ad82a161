/*
 * Turns the department and area lists into byte images and back, moves the images to and from
 * disk, and owns the two lists of the run. Loading passes from Load, which records the path and
 * resets the flags, to Decode, which pulls fields out of a Reader and inserts finished records.
 * Saving encodes the list first; Save then hands over to the list's keeper or writes the image and
 * tells the listener. The encoders and the ReadItem overloads must agree on field order, because
 * nothing in the bytes names a field.
 */
#include "planner/organisation/organisation.h"

#include "common/prompter.h"
#include "planner/files/file_helpers.h"
#include "platform/os/file.h"

namespace {

// Status codes the file-error question shows for a file that is not as it should be.
constexpr int kEndOfFile = 100;   // "Fehler beim Lesen": the file ends inside a record
constexpr int kBadContent = 154;  // "Prüfsummenfehler (Datenfehler)": impossible count or type
// No organisation file the planner writes comes near this size (16380 entries of 265 bytes).
constexpr std::size_t kMaxFileSize = 8u << 20;

// Not owned. It is nullptr until SetOrganisationListener is called, and announcements then go
// nowhere.
OrganisationListener* listener = nullptr;

// Reads little-endian fields from a file image; once a read runs past the end, every later read
// fails too.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  // The low byte comes first: 1E 27 gives 0x271E, which is 10014. When fewer than two bytes are
  // left, neither *value nor the position changes.
  bool Int16(std::int16_t* value) {
    if (!Have(2)) return false;
    *value = static_cast<std::int16_t>(Byte(0) | Byte(1) << 8);
    position_ += 2;
    return true;
  }
  bool Char(char* value) {
    if (!Have(1)) return false;
    *value = bytes_[position_++];
    return true;
  }
  bool Name(std::string* name) {
    char length = 0;
    // The cast matters where char is signed: a length byte of 200 would otherwise be -56 and turn
    // into a huge count.
    if (!Char(&length) || !Have(static_cast<std::uint8_t>(length))) return false;
    *name = bytes_.substr(position_, static_cast<std::uint8_t>(length));
    position_ += name->size();
    return true;
  }

 private:
  // position_ never passes the end, so the subtraction cannot wrap; each read must call this
  // before it advances.
  bool Have(std::size_t count) const { return bytes_.size() - position_ >= count; }
  int Byte(int offset) const { return static_cast<std::uint8_t>(bytes_[position_ + offset]); }

  // Only a reference, so the byte string has to outlive the reader.
  const std::string& bytes_;
  std::size_t position_ = 0;
};

// Keeps the low 16 bits, low byte first, so -1 becomes FF FF and Int16 reads it back as -1.
void PutInt16(std::string* bytes, int value) {
  bytes->push_back(static_cast<char>(value & 0xFF));
  bytes->push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutName(std::string* bytes, const std::string& name) {
  // The length has to fit in one byte; a longer name is cut in the image while the record in
  // memory keeps it whole.
  const std::size_t length = std::min<std::size_t>(name.size(), 255);
  bytes->push_back(static_cast<char>(length));
  bytes->append(name, 0, length);
}

bool ReadName(Reader* reader, OrganisationItem* item) {
  return reader->Name(&item->name) && reader->Int16(&item->number);
}

bool ReadItem(Reader* reader, Department* department) { return ReadName(reader, department); }

// The reads follow the order in which EncodeAreas writes the fields, and && stops at the first one
// that fails.
bool ReadItem(Reader* reader, Area* area) {
  return ReadName(reader, area) && reader->Int16(&area->department_number) && reader->Int16(&area->normal_duration) &&
         reader->Char(&area->symbol);
}

// Reads the header and the entries of type `type_id` into *list (emptied first).
template <typename Item>
bool Decode(const std::string& bytes, const std::string& file_name, std::uint16_t type_id,
            OrganisationList<Item>* list) {
  list->FreeAll();
  Reader reader(bytes);
  std::int16_t count = 0, capacity = 0, growth_step = 0;
  if (!reader.Int16(&count) || !reader.Int16(&capacity) || !reader.Int16(&growth_step)) {
    FileErrorDialog(kEndOfFile, file_name);
    return false;
  }
  // This has to come before the clamp below, which needs its lower bound, count, to be no greater
  // than its upper bound.
  if (count < 0 || count > kMaxCollectionCapacity) {
    FileErrorDialog(kBadContent, file_name);
    return false;
  }
  // Makes room for the announced entries whatever capacity the file claims: count 12 with capacity
  // 10 gives 12, and a negative capacity gives count.
  list->SetLayout(std::clamp<int>(capacity, count, kMaxCollectionCapacity), growth_step);
  for (int i = 0; i < count; ++i) {
    std::int16_t type = 0;
    if (!reader.Int16(&type)) {
      FileErrorDialog(kEndOfFile, file_name);
      return false;
    }
    // An absent record is just these two bytes, yet it uses up one of the count entries, so the
    // list can end up shorter than count.
    if (type == 0) continue;  // an absent record
    if (static_cast<std::uint16_t>(type) != type_id) {
      FileErrorDialog(kBadContent, file_name);
      return false;
    }
    // The record joins the list only once all its fields are read, so a file that ends inside an
    // entry leaves no half-filled record behind.
    auto item = std::make_unique<Item>();
    if (!ReadItem(&reader, item.get())) {
      FileErrorDialog(kEndOfFile, file_name);
      return false;
    }
    list->Insert(std::move(item));
  }
  return true;
}

template <typename Item>
void Load(const std::string& path, std::uint16_t type_id, OrganisationList<Item>* list) {
  // Set before the file is looked for, so that a list without a file still knows where its first
  // save goes.
  list->SetFilePath(path);
  list->changed = false;
  list->backup_made = false;
  if (!os::FileExists(path)) return;
  std::string bytes;
  const int status = os::ReadWholeFile(path, &bytes, kMaxFileSize);
  if (status != 0) {
    FileErrorDialog(status, path);
    return;
  }
  // The result can be dropped: Decode has already reported any fault and left the earlier records
  // in the list.
  Decode(bytes, path, type_id, list);
}

void PutHeader(std::string* bytes, int count, int capacity, int growth_step) {
  PutInt16(bytes, count);
  PutInt16(bytes, std::max(capacity, count));
  PutInt16(bytes, growth_step);
}

template <typename Item>
bool Save(OrganisationList<Item>& list, const std::string& image, const std::string& backup_extension) {
  // A keeper replaces everything below, so there is no backup, no file and no announcement from
  // here.
  if (list.GetKeeper()) return list.GetKeeper()();
  const std::string& path = list.FilePath();
  // The flag is also set when there is no file yet, so a file first written in this run is not
  // copied by a later save.
  if (!list.backup_made) {
    // The backup keeps the file as it was at start-up; without a file there is nothing to keep.
    list.backup_made = !os::FileExists(path) || MakeBackupCopy(path, backup_extension);
  }
  const bool written = RetryFileOperation(path, [&] { return os::WriteFileReplacing(path, image); });
  AnnounceOrganisationChange();
  return written;
}

}  // namespace

// Built on the first call; later calls return the same object, so references to it stay valid for
// the rest of the run.
DepartmentCollection& TheDepartments() {
  static DepartmentCollection departments;
  return departments;
}

AreaCollection& TheAreas() {
  static AreaCollection areas;
  return areas;
}

void SetOrganisationListener(OrganisationListener* new_listener) { listener = new_listener; }

void AnnounceOrganisationChange() {
  if (listener != nullptr) listener->OrganisationChanged();
}

// The names are simply joined on: "DATA/" gives "DATA/PLAN.ABT". A fault in the first file does
// not keep the second from being loaded.
void LoadOrganisation(const std::string& directory, DepartmentCollection* departments, AreaCollection* areas) {
  Load(directory + "PLAN.ABT", kDepartmentTypeId, departments);
  Load(directory + "PLAN.BER", kAreaTypeId, areas);
}

// A department "EDV" with number 3 becomes 1E 27, 03, the three letters, 03 00: eight bytes after
// the six of the header.
std::string EncodeDepartments(const DepartmentCollection& departments) {
  std::string bytes;
  PutHeader(&bytes, departments.Count(), departments.Capacity(), departments.GrowthStep());
  for (const auto& department : departments) {
    PutInt16(&bytes, kDepartmentTypeId);
    PutName(&bytes, department->name);
    PutInt16(&bytes, department->number);
  }
  return bytes;
}

std::string EncodeAreas(const AreaCollection& areas) {
  std::string bytes;
  PutHeader(&bytes, areas.Count(), areas.Capacity(), areas.GrowthStep());
  for (const auto& area : areas) {
    PutInt16(&bytes, kAreaTypeId);
    PutName(&bytes, area->name);
    PutInt16(&bytes, area->number);
    PutInt16(&bytes, area->department_number);
    PutInt16(&bytes, area->normal_duration);
    bytes.push_back(area->symbol);
  }
  return bytes;
}

bool DecodeDepartments(const std::string& bytes, const std::string& file_name, DepartmentCollection* departments) {
  return Decode(bytes, file_name, kDepartmentTypeId, departments);
}

bool DecodeAreas(const std::string& bytes, const std::string& file_name, AreaCollection* areas) {
  return Decode(bytes, file_name, kAreaTypeId, areas);
}

// The image is built before Save runs, so a repeated write attempt puts down the same bytes.
bool SaveCollection(DepartmentCollection& departments) {
  return Save(departments, EncodeDepartments(departments), ".AB~");
}

bool SaveCollection(AreaCollection& areas) { return Save(areas, EncodeAreas(areas), ".BE~"); }

std::unique_ptr<Department> NewItem(const DepartmentCollection& departments) {
  auto department = std::make_unique<Department>();
  department->number = NextFreeNumber(departments);
  return department;
}

std::unique_ptr<Department> NewItem(const DepartmentCollection& departments, const AreaCollection& areas) {
  auto department = std::make_unique<Department>();
  // With departments 0, 1 and 3 and an area that names department 2, the search passes over 0 to 3
  // and settles on 4.
  department->number = NextFreeNumber(departments, [&areas](std::int16_t number) {
    return areas.FirstThat([number](const Area& area) { return area.department_number == number; }) != nullptr;
  });
  return department;
}

std::unique_ptr<Area> NewItem(const AreaCollection& areas, const DepartmentCollection& departments) {
  auto area = std::make_unique<Area>();
  area->number = NextFreeNumber(areas);
  if (!departments.Empty()) area->department_number = departments.At(0)->number;
  area->normal_duration = 5;
  area->symbol = 0;
  return area;
}

char AreaSymbolOf(const AreaCollection& areas, int number) {
  const Area* area = FindByNumber(areas, number);
  // The blank stands only for a missing area; an area whose symbol is 0 returns the character 0.
  return area != nullptr ? area->symbol : ' ';
}

char AreaSymbolOf(int number) { return AreaSymbolOf(TheAreas(), number); }

/*
 * Lets the user pick a folder, an extension and a file, and edits the text format that the
 * matching descriptor holds. Picking another place leads through Moved to FollowPlace, which reads
 * that place's own descriptor into the controls, while Save goes the other way, from Choices to
 * the file. kept_ travels with both, carrying what the controls can't show and which fields the
 * user has set. Four flags tell the program's own changes from the user's, so the constructor's
 * order of filling, reading and only then watching matters.
 */
#include "portfolio/ui/frmASCII.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/ui/HelpService.h"
#include "portfolio/PortEditModel.h"
#include "portfolio/PortfolioSettings.h"
#include "portfolio/ui/VXMessage.h"

namespace vx {

namespace {

constexpr int kHelpContext = 2035;
constexpr int kNoteMilliseconds = 3000;

QListWidget* List(QWidget* parent, const char* name, const std::vector<std::string>& items) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  for (const std::string& i : items) l->addItem(QString::fromStdString(i));
  // A list starts on its first item, so it has a value even before any choices are shown.
  if (l->count()) l->setCurrentRow(0);
  return l;
}

QSpinBox* Spin(QWidget* parent, const char* name) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  // QSpinBox clamps to its range, so a value outside 0 to kAsciiNumberMax that is passed to
  // setValue shows as the nearer limit.
  s->setRange(0, kAsciiNumberMax);
  return s;
}

// The item of the text, none when the text is not an item.
void SelectText(QListWidget* list, const std::string& text) {
  const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
  // A text that isn't listed leaves nothing selected, and TextOf then gives an empty string
  // instead of some other item's text.
  list->setCurrentRow(found.isEmpty() ? -1 : list->row(found.first()));
  if (found.isEmpty()) list->clearSelection();
}

std::string TextOf(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  // The current item alone isn't enough: a list can keep a current item after its selection is
  // cleared, and that counts as no choice.
  return item && item->isSelected() ? item->text().trimmed().toStdString() : std::string();
}

QGroupBox* Group(QWidget* parent, const char* title, std::initializer_list<QWidget*> widgets) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QVBoxLayout(box);
  for (QWidget* w : widgets) l->addWidget(w);
  return box;
}

}  // namespace

// The signals are connected in Build, so filling the controls here already fires them. Until
// settled_ is set Moved ignores them, and WatchFields comes last so that none of these first
// values is taken for the user's.
TfrmASCII::TfrmASCII(QWidget* Parent) : QDialog(Parent) {
  setObjectName("frmASCII");
  setWindowTitle("ASCII Data File Setup");
  Build();
  optSingleFile->setChecked(true);
  txtExtension->setText("TXT");
  TAsciiChoices remembered;
  try {
    remembered = ReadRememberedChoices();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
  }
  // When reading failed, the default choices are shown, after the message.
  ShowChoices(remembered);
  {
    TVxIniFile ini(kPortfolioSection, VxIniFileName());
    std::string start = ReadableFolder(ini.ReadString(DefaultDirKey()));
    // The home folder stands in when the stored folder is missing or can't be read. If that fails
    // too, folder_ stays empty.
    if (start.empty()) start = ReadableFolder(GetHomeFolder());
    folder_ = QString::fromStdString(start);
  }
  ShowFolder();
  FillFiles();
  // Runs after FillFiles, because in single-file mode the descriptor is looked up by the file
  // picked in the list.
  LoadExisting();
  // The descriptor found can list other files (its extension): the one Save writes is shown.
  if (std::string moved = FollowPlace(); !moved.empty()) keptMessage_ = std::move(moved);
  settled_ = true;
  WatchFields();
}

TfrmASCII::~TfrmASCII() {
  // done() has already dealt with the choices, so they aren't written a second time.
  if (remembered_) return;
  try {
    WriteRememberedChoices(Choices());
  } catch (...) {
    // A dialog destroyed without being closed has no one to tell: the choices stay as before.
  }
}

void TfrmASCII::done(int Result) {
  // Set before the attempt, so that after a failed write the destructor doesn't try again.
  remembered_ = true;
  try {
    WriteRememberedChoices(Choices());
  } catch (const std::exception& e) {
    ShowMessageBox(std::string("The ASCII choices could not be remembered: ") + e.what());
  }
  QDialog::done(Result);
}

void TfrmASCII::Build() {
  resize(760, 560);
  optSingleFile = new QRadioButton(" Single File", this);
  optGroupofFiles = new QRadioButton(" Group of Files", this);
  txtPath = new QLineEdit(this);
  txtPath->setObjectName("txtPath");
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath("/");
  dlbFolders = new QTreeView(this);
  dlbFolders->setObjectName("dlbFolders");
  dlbFolders->setModel(folders_);
  // Only the name column stays; the model's size, type and date columns are hidden.
  for (int c = 1; c < folders_->columnCount(); ++c) dlbFolders->hideColumn(c);
  dlbFolders->header()->hide();
  txtExtension = new QLineEdit(this);
  txtExtension->setObjectName("txtExtension");
  lstFiles = new QListWidget(this);
  lstFiles->setObjectName("lstFiles");
  lstDateFormat = List(this, "lstDateFormat", AsciiDateFormats());
  lstTimeFormat = List(this, "lstTimeFormat", AsciiTimeFormats());
  std::vector<std::string> prices;
  for (const TPriceFormatRec& p : AsciiPriceFormats()) prices.emplace_back(p.Name);
  lstPriceFormat = List(this, "lstPriceFormat", prices);
  lstDelimiter = List(this, "lstDelimiter", AsciiDelimiters());
  spnSkip = Spin(this, "spnSkip");
  spnDate = Spin(this, "spnDate");
  spnTime = Spin(this, "spnTime");
  spnOpen = Spin(this, "spnOpen");
  spnHigh = Spin(this, "spnHigh");
  spnLow = Spin(this, "spnLow");
  spnClose = Spin(this, "spnClose");
  spnVolume = Spin(this, "spnVolume");
  spnOpenInt = Spin(this, "spnOpenInt");

  auto* location = new QGroupBox("2. Location", this);
  auto* locationLayout = new QVBoxLayout(location);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(new QLabel("Path:", location));
  pathRow->addWidget(txtPath, 1);
  locationLayout->addLayout(pathRow);
  locationLayout->addWidget(dlbFolders, 1);

  auto* columns = new QGroupBox("9. Column position", this);
  auto* grid = new QGridLayout(columns);
  const std::pair<const char*, QSpinBox*> fields[] = {
      {"Date", spnDate}, {"Time", spnTime},     {"Open", spnOpen},       {"High", spnHigh},
      {"Low", spnLow},   {"Close", spnClose}, {"Volume", spnVolume}, {"Open Int", spnOpenInt}};
  // Two blocks of four rows, each a label column and a spin column: Close, at i = 5, gets row 1
  // with its label in column 2 and its spin box in column 3.
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(fields[i].first, columns), i % 4, (i / 4) * 2);
    grid->addWidget(fields[i].second, i % 4, (i / 4) * 2 + 1);
  }

  cmdSave = new QPushButton("&Save", this);
  cmdHelp = new QPushButton("Help", this);
  cmdClose = new QPushButton("Close", this);
  // As auto-default buttons, one of these would be pressed by Enter in the path or extension box,
  // when Enter should just finish the typing.
  for (QPushButton* b : {cmdSave, cmdHelp, cmdClose}) b->setAutoDefault(false);

  auto* first = new QVBoxLayout;
  first->addWidget(Group(this, "1. Setup for a:", {optSingleFile, optGroupofFiles}));
  first->addWidget(location, 1);
  auto* second = new QVBoxLayout;
  second->addWidget(Group(this, "3. Extension /  File", {txtExtension, lstFiles}), 1);
  second->addWidget(Group(this, "7. Skip", {spnSkip}));
  second->addWidget(Group(this, "8. Delimiter", {lstDelimiter}));
  auto* third = new QVBoxLayout;
  third->addWidget(Group(this, "4. Date Format", {lstDateFormat}), 3);
  third->addWidget(Group(this, "5. Time Format", {lstTimeFormat}), 1);
  auto* fourth = new QVBoxLayout;
  fourth->addWidget(Group(this, "6. Price Display Format", {lstPriceFormat}), 1);
  fourth->addWidget(columns);
  auto* top = new QHBoxLayout;
  top->addLayout(first, 3);
  top->addLayout(second, 2);
  top->addLayout(third, 2);
  top->addLayout(fourth, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {cmdSave, cmdHelp, cmdClose}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  // The file list follows each key of the extension; the file it picks is a place to read only
  // when the typing is finished, lest a descriptor read replace the extension being typed.
  connect(txtExtension, &QLineEdit::textChanged, this, [this] { FillFiles(); });
  connect(txtExtension, &QLineEdit::editingFinished, this, [this] { Moved(); });
  connect(lstFiles, &QListWidget::currentRowChanged, this, [this] {
    FilesChanged();
    Moved();
  });
  // Switching the mode toggles both radio buttons, one off and one on. The early return lets just
  // the one turned on do the work, while the file list's enabled state follows both ways.
  connect(optSingleFile, &QRadioButton::toggled, this, [this](bool on) {
    lstFiles->setEnabled(on);
    lstFiles->setVisible(true);
    if (!on) return;
    FilesChanged();
    Moved();
  });
  connect(optGroupofFiles, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    baseName_ = "txtinfo";
    Moved();
  });
  // A path typed is chosen when the typing is finished (Enter, or the focus leaving the box).
  connect(txtPath, &QLineEdit::editingFinished, this, [this] { ChooseFolder(txtPath->text()); });
  connect(dlbFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            // Moves of the tree made by ShowFolder are skipped; otherwise showing a folder would
            // choose it again.
            if (!showingFolder_) ChooseFolder(folders_->filePath(index));
          });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSaveClick(); });
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kHelpContext); });
  // reject() ends in done(), so Close remembers the choices as well.
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The reverse of ShowChoices. A list with nothing selected gives an empty string, and list texts
// come back trimmed.
TAsciiChoices TfrmASCII::Choices() const {
  TAsciiChoices c;
  c.Skip = spnSkip->value();
  c.Date = spnDate->value();
  c.Time = spnTime->value();
  c.Open = spnOpen->value();
  c.High = spnHigh->value();
  c.Low = spnLow->value();
  c.Close = spnClose->value();
  c.Volume = spnVolume->value();
  c.OpenInt = spnOpenInt->value();
  c.Delimiter = TextOf(lstDelimiter);
  c.Extension = txtExtension->text().toStdString();
  c.DateFormat = TextOf(lstDateFormat);
  c.TimeFormat = TextOf(lstTimeFormat);
  c.PriceFormat = TextOf(lstPriceFormat);
  return c;
}

void TfrmASCII::ShowChoices(const TAsciiChoices& c) {
  // The earlier value is put back at the end instead of false, so a nested call wouldn't end the
  // outer one's protection.
  const bool wasShowing = std::exchange(showing_, true);
  spnSkip->setValue(c.Skip);
  spnDate->setValue(c.Date);
  spnTime->setValue(c.Time);
  spnOpen->setValue(c.Open);
  spnHigh->setValue(c.High);
  spnLow->setValue(c.Low);
  spnClose->setValue(c.Close);
  spnVolume->setValue(c.Volume);
  spnOpenInt->setValue(c.OpenInt);
  SelectText(lstDelimiter, c.Delimiter);
  // Changing the extension refills the file list through textChanged even while showing_ is set,
  // so a different file may be picked afterwards. FollowPlace relies on this to notice that the
  // place has moved.
  txtExtension->setText(QString::fromStdString(c.Extension));
  SelectText(lstDateFormat, c.DateFormat);
  SelectText(lstTimeFormat, c.TimeFormat);
  SelectText(lstPriceFormat, c.PriceFormat);
  showing_ = wasShowing;
}

void TfrmASCII::ShowFolder() {
  txtPath->setText(folder_);
  // setCurrentIndex emits currentChanged, whose handler would call ChooseFolder, which calls back
  // here.
  showingFolder_ = true;
  const QModelIndex index = folders_->index(folder_);
  dlbFolders->setCurrentIndex(index);
  dlbFolders->scrollTo(index);
  showingFolder_ = false;
}

void TfrmASCII::ChooseFolder(const QString& Path) {
  const std::string folder = ReadableFolder(Path.toStdString());
  // A refused path leaves folder_ as it was, and ShowFolder puts the old path back over the typed
  // one.
  if (folder.empty()) {
    ShowMessageBox("Path doesn't exist or is not accessible");
    ShowFolder();
    return;
  }
  folder_ = QString::fromStdString(folder);
  ShowFolder();
  // The list must hold the new folder's files before Moved, which derives the descriptor from the
  // file picked.
  FillFiles();
  Moved();
}

void TfrmASCII::FillFiles() {
  {
    // Clearing and refilling would report passing rows, and each report would call Moved and could
    // read a descriptor for a file nobody picked.
    const QSignalBlocker block(lstFiles);
    // The file picked stays picked while it is listed.
    const QString picked = lstFiles->currentItem() ? lstFiles->currentItem()->text() : QString();
    lstFiles->clear();
    const QString ext = txtExtension->text();
    QDir dir(folder_);
    // With extension TXT the filter is "*.TXT". QDir matches names without regard to case unless
    // told otherwise, so prices.txt is listed too.
    dir.setNameFilters({"*." + ext});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& f : dir.entryList()) lstFiles->addItem(f);
    const auto found = lstFiles->findItems(picked, Qt::MatchExactly);
    if (!picked.isEmpty() && !found.isEmpty()) lstFiles->setCurrentItem(found.first());
  }
  FilesChanged();
}

void TfrmASCII::FilesChanged() {
  // A non-empty list gets a current row, here the first, when the earlier pick is gone. The
  // blocker keeps this from counting as a move; callers that want one call Moved themselves.
  if (lstFiles->count() > 0 && lstFiles->currentRow() < 0) {
    const QSignalBlocker block(lstFiles);
    lstFiles->setCurrentRow(0);
  }
  baseName_ = BaseName();
}

std::string TfrmASCII::BaseName() const {
  if (optGroupofFiles->isChecked()) return "txtinfo";
  const QListWidgetItem* item = lstFiles->currentItem();
  if (!item) return {};
  const QString name = item->text();
  // Only the last extension is cut: "prices.eod.txt" gives "prices.eod". A name without a dot, or
  // with its only dot in front such as ".txt", stays whole.
  const int dot = name.lastIndexOf('.');
  return (dot > 0 ? name.left(dot) : name).toStdString();
}

std::string TfrmASCII::DescriptorPathNow() const {
  // With no file listed, single-file mode has no file to name the descriptor after, so single is
  // false here, as it is in LoadExisting and FollowPlace.
  const bool single = optSingleFile->isChecked() && lstFiles->currentItem();
  return DescriptorPath(folder_.toStdString(), DescriptorFileName(single, BaseName()));
}

void TfrmASCII::LoadExisting() {
  const bool single = optSingleFile->isChecked() && lstFiles->currentItem();
  const std::string path = FindDescriptor(folder_.toStdString(), single, BaseName());
  if (path.empty()) return;
  TAsciiChoices c = Choices();
  // On failure the controls keep what they showed, since ShowChoices isn't reached.
  if (!LoadDescriptor(path, c, &kept_)) {
    ShowMessageBox("EFOpenError");
    return;
  }
  ShowChoices(c);
  // Stored instead of shown, because the constructor runs this before the dialog is on the screen;
  // showEvent brings it up.
  keptMessage_ = KeptMessage(kept_);
}

std::string TfrmASCII::FollowPlace() {
  if (following_) return {};
  following_ = true;
  std::string message;
  // A descriptor read can move the place again (its extension lists other files); each is read
  // once at most, so that two descriptors pointing at each other's files end.
  std::vector<std::string> read;
  // Suppose the descriptor for TXT files names CSV: showing it refills the list, and the next
  // round reads the descriptor of the CSV file now picked. If that one names TXT again, the first
  // path comes back, is found in read, and the loop ends with the second one's choices on show.
  for (;;) {
    const bool single = optSingleFile->isChecked() && lstFiles->currentItem();
    const std::string own = OwnDescriptor(folder_.toStdString(), single, BaseName());
    if (std::any_of(read.begin(), read.end(),
                    [&own](const std::string& r) { return SameDescriptor(r, own); }))
      break;
    TAsciiChoices c = Choices();
    const TAsciiMove move = ReadOnMove(own, c, kept_);
    // The message is that of the last step: an unreadable descriptor replaces what an earlier
    // round had to say, while any other stop leaves it standing.
    if (move == TAsciiMove::Unreadable) message = "EFOpenError";
    if (move != TAsciiMove::Read) break;
    read.push_back(own);
    ShowChoices(c);
    message = KeptMessage(kept_);
  }
  following_ = false;
  return message;
}

void TfrmASCII::Moved() {
  // While the constructor is still filling the controls, a move reads nothing; it makes its own
  // FollowPlace call and saves the message for showEvent.
  if (!settled_) return;
  if (const std::string message = FollowPlace(); !message.empty()) ShowMessageBox(message);
}

// Called once, after the opening read. SetField marks the field in kept_, which Save later
// receives together with the choices.
void TfrmASCII::WatchFields() {
  const auto watch = [this](QListWidget* list, TAsciiField field) {
    // A click on the item already shown sets the field as much as a move to another.
    connect(list, &QListWidget::itemClicked, this, [this, field] { SetField(kept_, field); });
    // Keyboard moves arrive here without a click. This signal also fires when ShowChoices selects
    // an item, which showing_ filters out.
    connect(list, &QListWidget::currentRowChanged, this, [this, field] {
      if (!showing_) SetField(kept_, field);
    });
  };
  watch(lstDelimiter, afDelimiter);
  watch(lstDateFormat, afDateFormat);
  watch(lstTimeFormat, afTimeFormat);
  watch(lstPriceFormat, afPriceFormat);
  const std::pair<QSpinBox*, TAsciiField> spins[] = {
      {spnSkip, afSkip},   {spnDate, afDate},     {spnTime, afTime},
      {spnOpen, afOpen},   {spnHigh, afHigh},     {spnLow, afLow},
      {spnClose, afClose}, {spnVolume, afVolume}, {spnOpenInt, afOpenInt}};
  // The init capture copies the field into the lambda under a name of its own, as a structured
  // binding can't be captured plainly before C++20.
  for (auto [spin, field] : spins)
    connect(spin, &QSpinBox::valueChanged, this, [this, field = field] {
      if (!showing_) SetField(kept_, field);
    });
  connect(txtExtension, &QLineEdit::textChanged, this, [this] {
    if (!showing_) SetField(kept_, afExtension);
  });
}

void TfrmASCII::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (keptMessage_.empty()) return;
  // The zero timer waits for the event loop, so the message box opens after this show event has
  // been handled.
  QTimer::singleShot(0, this, [this] {
    const std::string message = std::move(keptMessage_);
    // A moved-from string has no promised content. Clearing it ensures that a later show, or a
    // second timer already queued, says nothing.
    keptMessage_.clear();
    if (!message.empty()) ShowMessageBox(message);
  });
}

// Checks come before anything is written: first the columns, then whether the descriptor at the
// target path is the one on show. Either message ends the save.
void TfrmASCII::cmdSaveClick() {
  const TAsciiChoices choices = Choices();
  if (const std::string missing = MissingColumns(choices); !missing.empty()) {
    ShowMessageBox(missing);  // nothing is written
    return;
  }
  const std::string path = DescriptorPathNow();
  if (const std::string unshown = UnshownDescriptor(path, kept_.Path); !unshown.empty()) {
    ShowMessageBox(unshown);  // nothing is written
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  std::string said;
  try {
    said = SaveDescriptor(path, choices, kept_);
    // Reached only when SaveDescriptor didn't throw, so after a failed write kept_ isn't recorded
    // as saved.
    SavedTo(kept_, path, choices);
  } catch (const std::exception& e) {
    said = e.what();
  }
  if (!said.empty()) {
    // The wait cursor is lifted while the user answers the message, then set again so that the
    // restore at the end has its match.
    QGuiApplication::restoreOverrideCursor();
    ShowMessageBox(said);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // The note stays about three seconds and then goes by itself; the dialog stays usable.
  note_ = std::make_unique<TVXMessage>("Saving ASCII Setup", this);
  note_->show();
  TVXMessage* shown = note_.get();
  QTimer::singleShot(kNoteMilliseconds, this, [this, shown] {
    // The timer closes only the note it was started for. With saves at 0 and 2 seconds, the first
    // timer finds another note at 3 and leaves it, and the second removes it at 5. Having the
    // dialog as its context, the timer doesn't fire once the dialog is destroyed.
    if (note_.get() == shown) note_.reset();
  });
  QGuiApplication::restoreOverrideCursor();
}

}  // namespace vx

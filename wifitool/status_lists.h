#pragma once
// The eight check lists of the monitoring window, one per bit byte of the status record, with
// items the user may rename (double-click or F2 on a list opens an edit panel beside it; its
// "x" takes the edited lines). The items live in the label files "Box1" .. "Box8".

#include <QStringList>
#include <QWidget>

#include <array>
#include <filesystem>

#include "model/outcome.h"
#include "protocol/status_record.h"
#include "protocol/status_texts.h"

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kovl {

class StatusLists : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::size_t kGroupCount = kStatusListGroups.size();

    explicit StatusLists(QWidget* parent = nullptr);

    // Item n is checked while bit n of the group's status byte is set.
    void Show(const StatusRecord& record);

    // All eight files, when "Box1" is there; a file that cannot be read keeps its list.
    void LoadLabels(const std::filesystem::path& folder);
    Status SaveLabels(const std::filesystem::path& folder) const;

    QStringList Items(std::size_t group) const;
    void SetItems(std::size_t group, const QStringList& items);
    QListWidget* List(std::size_t group) const { return groups_[group].list; }

    void StartRename(std::size_t group);
    void FinishRename();
    bool Renaming() const { return editing_ >= 0; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Group {
        QGroupBox* box = nullptr;
        QListWidget* list = nullptr;
    };
    std::array<Group, kGroupCount> groups_;
    std::array<std::uint8_t, kStatusBitByteCount> shownBits_{};
    QFrame* editPanel_ = nullptr;
    QLabel* editCaption_ = nullptr;
    QPlainTextEdit* editText_ = nullptr;
    QPushButton* editClose_ = nullptr;
    int editing_ = -1;
};

} // namespace kovl

#pragma once
// A prompt that answers from a script and records what was asked, for the window tests.

#include <QPrinter>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

#include "qtui/prompt.h"

// GCC 12 at -O2 reports copies of optional<QString> answers as maybe uninitialised (a known
// false positive of that compiler).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace kovl::test {

class ScriptedPrompt final : public Prompt {
  public:
    ScriptedPrompt() { SetPrompt(this); }
    ~ScriptedPrompt() override { SetPrompt(nullptr); }

    // Answers, consumed in order; a missing answer means "cancel" (or "No").
    std::deque<std::optional<QString>> texts, openFiles, saveFiles, folders;
    std::deque<bool> confirmations;
    bool printerAnswer = false;
    // When set, an accepted print dialog prints into this PDF file.
    QString printToPdf;
    // Sets up the printer a confirmed print dialog hands back (a PDF file, say).
    std::function<void(QPrinter&)> preparePrinter;

    // What was shown, in order.
    QStringList messages;
    // Titles of the titled messages, the untitled ones not counted; in order.
    QStringList messageTitles;
    QList<Prompt::Icon> messageIcons;
    QStringList confirmationTexts;
    QStringList confirmationCaptions; // of the boxes that have a title of their own
    QStringList textCaptions;
    QStringList textLabels;
    QStringList textInitials;
    QStringList openTitles, saveTitles, saveProposals, saveFolders, folderTitles;
    int printerRequests = 0;
    // Called with every message as it is shown (to see what the user sees at that moment).
    std::function<void(QWidget* parent, const QString& text)> onMessage;

    void ShowMessage(QWidget* parent, const QString& text) override {
        messages << text;
        if (onMessage)
            onMessage(parent, text);
    }
    void ShowTitledMessage(QWidget* parent, const QString& title, const QString& text,
                           Prompt::Icon icon) override {
        messages << text;
        messageTitles << title;
        messageIcons << icon;
        if (onMessage)
            onMessage(parent, text);
    }
    bool Confirm(QWidget*, const QString& text) override {
        confirmationTexts << text;
        if (confirmations.empty())
            return false;
        const bool answer = confirmations.front();
        confirmations.pop_front();
        return answer;
    }
    bool ConfirmWithCaption(QWidget* parent, const QString& caption, const QString& text) override {
        confirmationCaptions << caption;
        return Confirm(parent, text);
    }
    std::optional<QString> AskText(QWidget*, const QString& caption, const QString& label,
                                   const QString& initial) override {
        textCaptions << caption;
        textLabels << label;
        textInitials << initial;
        return Next(texts);
    }
    std::optional<QString> AskOpenFile(QWidget*, const QString& title, const QString&,
                                       const QString&) override {
        openTitles << title;
        return Next(openFiles);
    }
    std::optional<QString> AskFolder(QWidget*, const QString& title, const QString&) override {
        folderTitles << title;
        return Next(folders);
    }
    std::optional<QString> AskSaveFile(QWidget*, const QString& title, const QString& folder,
                                       const QString& proposedName, const QString&,
                                       const QString&) override {
        saveTitles << title;
        saveFolders << folder;
        saveProposals << proposedName;
        return Next(saveFiles);
    }
    bool AskPrinter(QWidget*, QPrinter& printer) override {
        ++printerRequests;
        if (printerAnswer && !printToPdf.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToPdf);
        }
        if (printerAnswer && preparePrinter)
            preparePrinter(printer);
        return printerAnswer;
    }

  private:
    static std::optional<QString> Next(std::deque<std::optional<QString>>& queue) {
        if (queue.empty())
            return std::nullopt;
        std::optional<QString> answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

} // namespace kovl::test

#pragma GCC diagnostic pop

#pragma once
// The display board's alert: the WAV "PIK" from the program's resources, played without
// cutting off a sound that is still playing.

#include <QObject>

#include <memory>

class QSoundEffect;

namespace kovl {

inline constexpr const char* kAlertSoundUrl = "qrc:/sounds/PIK.wav";

class AlertSound : public QObject {
    Q_OBJECT

  public:
    explicit AlertSound(QObject* parent = nullptr);
    ~AlertSound() override;

    // Asynchronous; a sound still playing goes on and this one is dropped.
    void Play();
    // How often Play was asked to sound (tests; a machine without audio plays nothing).
    int requests() const { return requests_; }

  private:
    std::unique_ptr<QSoundEffect> effect_;
    int requests_ = 0;
};

} // namespace kovl

#include "wifitool/alert_sound.h"

#include <QSoundEffect>
#include <QUrl>

namespace kovl {

AlertSound::AlertSound(QObject* parent) : QObject(parent) {}

AlertSound::~AlertSound() = default;

void AlertSound::Play() {
    ++requests_;
    // Created on first use: the audio system is not touched by a board that never sounds.
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl(QString::fromLatin1(kAlertSoundUrl)));
    }
    if (effect_->isPlaying())
        return;
    effect_->play();
}

} // namespace kovl

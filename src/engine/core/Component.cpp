/*
 * Forwards name, tag and message calls from a component to the GameObject it is attached to. While
 * it is attached to none, reads give null, false or an empty string, and renames and messages do
 * nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/Transform.h"

namespace eng {

namespace {
// name() and tag() return references, so the unattached case needs a string that outlives the
// call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}
}  // namespace

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : EmptyString();
}

void Component::SetName(std::string newName) {
    if (gameObject_) gameObject_->SetName(std::move(newName));
}

const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : EmptyString(); }

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SendMessage(std::string_view name, const std::any& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->SendMessage(name, arg, options);
}

void Component::BroadcastMessage(std::string_view name, const std::any& arg,
                                 SendMessageOptions options) const {
    if (gameObject_) gameObject_->BroadcastMessage(name, arg, options);
}

}  // namespace eng

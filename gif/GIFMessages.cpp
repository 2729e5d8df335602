/*
 * Turns message numbers into texts from the string table, using a text that names the number when
 * the table gives an empty one, optionally formats arguments in, and raises them as GIFException.
 */
#include "gif/GIFMessages.h"

#include "gif/GIFImage.h"
#include "platform/core/Resources.h"
#include "platform/core/SysUtils.h"

namespace gif {

std::string GIFMessage(TGIFMessage id) {
    std::string text = platform::LoadStr(id);
    if (text.empty()) text = "GIF engine message " + platform::IntToStr(id);
    return text;
}

std::string GIFMessage(TGIFMessage id, std::initializer_list<std::string_view> args) {
    return platform::Format(GIFMessage(id), args);
}

void RaiseGIF(TGIFMessage id) { throw GIFException(GIFMessage(id)); }

}  // namespace gif

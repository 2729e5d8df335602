// Pictures that hold any kind of graphic, and the registries that map file
// extensions, clipboard formats and class names to graphic classes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/graphics/Graphic.h"

namespace platform {

class TBitmap;
class TStream;

// A graphic class as a value: its name, how to make one, and whether it
// descends from another class (for removing a class with its descendants).
class TGraphicClass {
public:
    template <class T>
    static TGraphicClass Of(std::string name) {
        static_assert(std::is_base_of_v<TGraphic, T>);
        TGraphicClass c;
        c.name_ = std::move(name);
        c.type_ = std::type_index(typeid(T));
        c.create_ = [] { return std::unique_ptr<TGraphic>(new T); };
        // Inheritance is asked of the language itself: a T* thrown is caught
        // as a U* exactly when T derives from U.
        c.throwPointer_ = [] { throw static_cast<T*>(nullptr); };
        c.catchesDescendant_ = [](void (*thrower)()) {
            try {
                thrower();
            } catch (T*) {
                return true;
            } catch (...) {
            }
            return false;
        };
        return c;
    }

    const std::string& Name() const { return name_; }
    std::unique_ptr<TGraphic> Create() const { return create_(); }
    // True when this class is base or derives from it.
    // (The class itself is told without a throw, which costs the unwinder's
    // start-up in a short-lived program.)
    bool InheritsFrom(const TGraphicClass& base) const {
        return *this == base || base.catchesDescendant_(throwPointer_);
    }
    bool operator==(const TGraphicClass& other) const { return type_ == other.type_; }

private:
    TGraphicClass() : type_(typeid(void)) {}
    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<TGraphic>()> create_;
    void (*throwPointer_)() = nullptr;
    bool (*catchesDescendant_)(void (*)()) = nullptr;
};

class TPicture : public TObject {
public:
    TPicture();
    ~TPicture() override;
    std::string ClassName() const override { return "TPicture"; }

    // --- registries (process-wide) --------------------------------------------------
    // Extensions are stored and compared in lower case, without the dot; when
    // several registrations match, the newest wins. "bmp" is known from the start.
    static void RegisterFileFormat(std::string_view extension, std::string_view description,
                                   const TGraphicClass& graphicClass);
    static void RegisterClipboardFormat(unsigned format, const TGraphicClass& graphicClass);
    // Removes the class and every class derived from it from both registries.
    static void UnregisterGraphicClass(const TGraphicClass& graphicClass);
    // The class for an extension (with or without the dot, any case), or null.
    static const TGraphicClass* FileFormatClass(std::string_view extension);
    // The description registered with that extension; empty when none.
    static std::string FileFormatDescription(std::string_view extension);
    static bool SupportsClipboardFormat(unsigned format);
    // A known graphic class by its class name ("TBitmap"), or null.
    static const TGraphicClass* FindGraphicClass(std::string_view className);

    // --- the graphic ---------------------------------------------------------------------
    TGraphic* Graphic() const { return graphic_.get(); }
    // Installs graphic (null empties the picture) and announces the change.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // The picture as a bitmap; a picture holding another kind of graphic (or
    // none) gets a new empty bitmap first.
    TBitmap& Bitmap();
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // Loads a file with the graphic class registered for its extension. An
    // unknown extension raises EInvalidGraphic; a file that cannot be opened
    // raises "Cannot open file %s"; any error while reading frees the new
    // graphic and leaves the picture as it was.
    void LoadFromFile(std::string_view path);
    // Reads a stored picture value: a byte with the length of the class
    // name, the class name, then the graphic's own stored form.
    void ReadData(TStream& stream);

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

private:
    void Install(std::unique_ptr<TGraphic> graphic);
    void Changed(TObject* sender);

    std::unique_ptr<TGraphic> graphic_;
};

}  // namespace platform

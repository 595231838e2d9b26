#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/Graphic.h"

namespace Platform {

// A text label drawn inside its element's rectangle: the string (UTF-8), the font size and outline
// width in canvas units, the colour and outline colour (a transparent outline draws none; the outline
// takes on the opacity the text is drawn with, so it fades with it), and where in the rectangle the text
// sits. Labels do not take pointer hits unless told to, so text over a button or
// over the background never swallows a tap.
//
// Setting the text never allocates when the new string fits the capacity already held (Reserve ahead
// for labels that change every frame) and does nothing when it is the same string. A label may also be
// given a number and the function that writes its text (SetTextOf): the text is then written when it is
// next read, so a number that changes every frame is formatted only for the frames that look at it.
class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text() : Graphic(false) { MarkKind(ComponentKind::Text); }

    // Writes the text of value into text (which holds the label's previous text).
    using ValueText = void (*)(float value, std::string& text);

    const std::string& GetText() const {
        if (m_PendingText)
            WritePendingText();
        return m_Text;
    }
    void SetText(std::string_view text);
    // The label shows what write makes of value, as if SetText had been given it now; write must depend
    // on its value alone.
    void SetTextOf(float value, ValueText write) {
        m_PendingValue = value;
        m_PendingText = write;
    }
    void Reserve(std::size_t capacity) { m_Text.reserve(capacity); }
    std::size_t Capacity() const { return m_Text.capacity(); }

    float FontSize() const { return m_FontSize; }
    // A size must be a positive, finite number.
    void SetFontSize(float size);
    Alignment GetAlignment() const { return m_Alignment; }
    void SetAlignment(Alignment alignment) { m_Alignment = alignment; }
    glm::vec4 OutlineColor() const { return m_OutlineColor; }
    void SetOutlineColor(glm::vec4 color) { m_OutlineColor = color; }
    float OutlineWidth() const { return m_OutlineWidth; }
    void SetOutlineWidth(float width);

    // The size the current text needs, in canvas units, through TextMeasure.
    glm::vec2 PreferredSize() const;

private:
    void WritePendingText() const;

    // Written on reading while a value waits (the text stays what the label shows either way).
    mutable std::string m_Text;
    mutable ValueText m_PendingText = nullptr;
    float m_PendingValue = 0.0f;
    float m_FontSize = 32.0f;
    Alignment m_Alignment = Alignment::MiddleCenter;
    glm::vec4 m_OutlineColor{0.0f};
    float m_OutlineWidth = 2.0f;
};

template <> inline constexpr ComponentKind ComponentKindOf<Text> = ComponentKind::Text;

} // namespace Platform

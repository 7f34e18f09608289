// Reference glyphs: how Allegro's own built-in font writes a text, drawn off screen.
#pragma once

#include <string>
#include <vector>

// One row per pixel row of the font, '#' where a glyph pixel is painted and '.' elsewhere.
std::vector<std::string> glifi(const std::string& testo);

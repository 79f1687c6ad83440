#pragma once

// The part of a list row a click or a key lands on: its checkbox, when it
// has one and the click fell on it, else its body.
enum class RowPart { body, checkbox };

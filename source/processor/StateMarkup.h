#pragma once

// Checks on a saved state's document text before JUCE's XML parser sees it.
namespace StateDocument
{
// Whether the bytes are UTF-8 in its strict form: no overlong forms, surrogates, code points
// past U+10FFFF, stray or missing continuation bytes. JUCE's own check lets overlong forms
// through, and its decoder reads them as the ASCII characters they encode, '<' among them.
bool isStrictUtf8 (const char* text, const char* end);

// Whether JUCE's XML parser may be given this text (strict UTF-8): no element sits deeper than
// maxNestingDepth levels (the root is level 1), and the parser makes no more than maxElements
// elements and maxAttributes attributes.
// The parser recurses once per level, and its string pool grows quadratically with the number
// of distinct names, so both are refused before it runs.
//
// The scan reads the text as juce::XmlDocument does, for the markup that a save uses: a leading
// declaration, elements with quoted attribute values, text, closing tags, the five named
// references and numeric ones. Where the parser would do what a scan of tags cannot follow,
// the text is refused:
// - comments, CDATA sections, DOCTYPE and later processing instructions, which the parser
//   skips whole, tags and all (a DOCTYPE may also declare entities);
// - an unknown reference, whose name the parser reads up to the next ';' wherever that is and
//   then, between elements, parses as markup; and a malformed numeric one, over which it runs
//   on for up to thirteen characters of any kind, quotes and tags included;
// - a malformed opening tag, after which the parser carries on in the text, where a scan still
//   inside the tag would take a quote for the start of a value;
// - in a tag or before the root, anything beyond ASCII white space and names, which the parser
//   may take as white space or into a name, depending on the locale.
// On every text that it takes, the scan therefore counts exactly what the parser builds. A
// closing tag ends at its first '>', quotes and all, as the parser reads it, and the scan stops
// where the parser stops, at the end of the root element.
bool isSafeToParse (const char* text, const char* end);
} // namespace StateDocument

/*
 * Holds the constant colour tables from which SetReservedEntries and SetButtonShades fill the base
 * palette, and picks the right one by edition name. Within one edition the fixed, reserved and
 * shade entries do not overlap, so the order in which those two functions run cannot make one
 * overwrite the other's entries. Keep that true when changing a table.
 */
#include "engine/PaletteTables.h"

namespace qor {
namespace {

// Red is the low byte: entry 1, 0x000080, is a dark red with red 128. Entries 0 and 225 are both
// black here, but SetReservedEntries afterwards replaces the colour of entry 0.
constexpr PaletteColour kFixed[] = {
    {0, Hex(0x000000)}, {1, Hex(0x000080)}, {2, Hex(0x008000)}, {3, Hex(0x008080)},
    {4, Hex(0x800000)}, {5, Hex(0x800080)}, {6, Hex(0x808000)}, {7, Hex(0xC0C0C0)},
    {8, Hex(0xC0DCC0)}, {9, Hex(0xF0CAA6)}, {220, Hex(0x2F2FFA)}, {221, Hex(0xFA2020)},
    {222, Hex(0x23FA23)}, {223, Hex(0xFA16FA)}, {224, Hex(0x16FAFA)}, {225, Hex(0x000000)},
    {246, Hex(0xF0FBFF)}, {247, Hex(0xA4A0A0)}, {248, Hex(0x808080)}, {249, Hex(0x0000FF)},
    {250, Hex(0x00FF00)}, {251, Hex(0x00FFFF)}, {252, Hex(0xFF0000)}, {253, Hex(0xFF00FF)},
    {254, Hex(0xFFFF00)}, {255, Hex(0xFFFFFF)},
};

// These numbers lie above the shade ramp this edition uses, which ends at 215. In the "ORN" ramp
// the same numbers are shades.
constexpr PaletteColour kReservedZar[] = {
    {231, Hex(0x00101A)}, {232, Hex(0x00216E)}, {233, Hex(0x35ADCB)}, {234, Hex(0x69D8E8)},
};

constexpr PaletteColour kReservedOrn[] = {
    {53, Hex(0x23434B)},
};

// The ramp has gaps: after 70 it runs from 208 to 219 and resumes at 226, stepping around the
// fixed entries 220 to 225.
constexpr PaletteColour kShadesOrn[] = {
    {70, Hex(0x0B232B)}, {208, Hex(0x0F071B)}, {209, Hex(0x2F172F)}, {210, Hex(0x43333B)},
    {211, Hex(0x4F3F47)}, {212, Hex(0x57474F)}, {213, Hex(0x5F4B53)}, {214, Hex(0x63535B)},
    {215, Hex(0x6B5B63)}, {216, Hex(0x6F5F67)}, {217, Hex(0x77676F)}, {218, Hex(0x7F6B77)},
    {219, Hex(0x83737B)}, {226, Hex(0x8B7B83)}, {227, Hex(0x93838B)}, {228, Hex(0x978B8F)},
    {229, Hex(0x9F8F97)}, {230, Hex(0xA7979F)}, {231, Hex(0xAB9FA7)}, {232, Hex(0xB3A7AF)},
    {233, Hex(0xB7AFB3)}, {234, Hex(0xBFB7BB)}, {235, Hex(0xC7BFC3)}, {236, Hex(0xCBC7CB)},
    {237, Hex(0xD3CFD3)}, {238, Hex(0xDBDBDB)}, {239, Hex(0xE7E7E7)},
};

// Each colour is non-zero and occurs once. MapButtonShades depends on both, since it finds a
// shade's entry by comparing colours and takes 0 as no shade.
constexpr PaletteColour kShadesZar[] = {
    {128, Hex(0x0F071B)}, {129, Hex(0x11091C)}, {130, Hex(0x130B1E)}, {131, Hex(0x150D20)},
    {132, Hex(0x170F22)}, {133, Hex(0x191124)}, {134, Hex(0x1B1426)}, {135, Hex(0x1D1628)},
    {136, Hex(0x1F182A)}, {137, Hex(0x211A2C)}, {138, Hex(0x231C2E)}, {139, Hex(0x261E30)},
    {140, Hex(0x282132)}, {141, Hex(0x2A2334)}, {142, Hex(0x2C2536)}, {143, Hex(0x2E2738)},
    {144, Hex(0x30293A)}, {145, Hex(0x322B3C)}, {146, Hex(0x342E3E)}, {147, Hex(0x363040)},
    {148, Hex(0x383242)}, {149, Hex(0x3B3444)}, {150, Hex(0x3D3646)}, {151, Hex(0x3F3948)},
    {152, Hex(0x413B4A)}, {153, Hex(0x433D4C)}, {154, Hex(0x453F4E)}, {155, Hex(0x474150)},
    {156, Hex(0x494352)}, {157, Hex(0x4B4654)}, {158, Hex(0x4D4856)}, {159, Hex(0x504A58)},
    {160, Hex(0x524C5A)}, {161, Hex(0x544E5C)}, {162, Hex(0x56505E)}, {163, Hex(0x585360)},
    {164, Hex(0x5A5562)}, {165, Hex(0x5C5764)}, {166, Hex(0x5E5966)}, {167, Hex(0x605B68)},
    {168, Hex(0x625D6A)}, {169, Hex(0x64606C)}, {170, Hex(0x67626E)}, {171, Hex(0x696470)},
    {172, Hex(0x6B6672)}, {173, Hex(0x6D6874)}, {174, Hex(0x6F6B76)}, {175, Hex(0x716D78)},
    {176, Hex(0x736F7A)}, {177, Hex(0x75717C)}, {178, Hex(0x77737E)}, {179, Hex(0x797580)},
    {180, Hex(0x7C7881)}, {181, Hex(0x7E7A83)}, {182, Hex(0x807C85)}, {183, Hex(0x827E87)},
    {184, Hex(0x848089)}, {185, Hex(0x86828B)}, {186, Hex(0x88858D)}, {187, Hex(0x8A878F)},
    {188, Hex(0x8C8991)}, {189, Hex(0x8E8B93)}, {190, Hex(0x918D95)}, {191, Hex(0x939097)},
    {192, Hex(0x959299)}, {193, Hex(0x97949B)}, {194, Hex(0x99969D)}, {195, Hex(0x9B989F)},
    {196, Hex(0x9D9AA1)}, {197, Hex(0x9F9DA3)}, {198, Hex(0xA19FA5)}, {199, Hex(0xA3A1A7)},
    {200, Hex(0xA5A3A9)}, {201, Hex(0xA8A5AB)}, {202, Hex(0xAAA7AD)}, {203, Hex(0xACAAAF)},
    {204, Hex(0xAEACB1)}, {205, Hex(0xB0AEB3)}, {206, Hex(0xB2B0B5)}, {207, Hex(0xB4B2B7)},
    {208, Hex(0xB6B4B9)}, {209, Hex(0xB8B7BB)}, {210, Hex(0xBAB9BD)}, {211, Hex(0xBDBBBF)},
    {212, Hex(0xBFBDC1)}, {213, Hex(0xC1BFC3)}, {214, Hex(0xC3C2C5)}, {215, Hex(0xC5C4C7)},
};

}  // namespace

// The span refers to a table with static storage, so callers may keep it.
std::span<const PaletteColour> FixedEntries() { return kFixed; }

// The comparison is case-sensitive. An unknown edition gets an empty span, and SetReservedEntries
// then marks nothing as reserved.
std::span<const PaletteColour> ReservedEntries(const QString& edition) {
  if (edition == QLatin1String("ZAR")) return kReservedZar;
  if (edition == QLatin1String("ORN")) return kReservedOrn;
  return {};
}

// Unlike the reserved entries, an unknown edition still gets a full ramp here.
std::span<const PaletteColour> ShadeEntries(const QString& edition) {
  if (edition == QLatin1String("ORN")) return kShadesOrn;
  return kShadesZar;
}

}  // namespace qor

/*
 * Builds three alternate stems of a dictionary entry and stores them, with the stored stem, in
 * stemVariants[1] to [4]. ComputeStemVariants copies its inputs, starts a, b and c as copies of
 * the stored stem, then applies the rules in a fixed order: fleeting vowel by mark, velar
 * comparative, nouns under "^", pronouns, then verbs. Most rules edit only a; some also set b or
 * c. Marks are read through HasMarkIn, and some verb rules read a letter from the current remark
 * through RemarkLetter, so MakeCurrentRemark runs first. RebuildBaseStem in base_stem.cpp runs
 * most of these edits backwards.
 */
#include "alternation/stem_variants.h"

#include "alternation/stem_edit.h"
#include "core/engine_state.h"
#include "dictionary/entry.h"
#include "text/cp1251_literal.h"
#include "text/short_string.h"

namespace lexova {

namespace {

using namespace stem_edit;

using Marks = std::array<std::string, 6>;

// The three working stems.
struct Working {
    // All three start as the stored stem; ComputeStemVariants stores them as stemVariants[2], [3]
    // and [4].
    std::string a;
    std::string b;
    std::string c;
};

// Drop P, or, when P is "е" after a vowel, P := "й".
void DropPOrSoften(std::string& w) {
    // For a stem ending "оец", P is "е" after the vowel "о" and becomes "й", giving "ойц". A stem
    // ending "ок" has its P "о" dropped, giving "к".
    if (P(w) == Ch("е") && IsVowel(PP(w))) {
        SetP(w, Ch("й"));
    } else {
        DropP(w);
    }
}

// Fleeting vowel of masculine nouns ("м", "мо").
void FleetingMasculine(Working& s, std::int32_t type, char stress, const Marks& marks) {
    std::string& a = s.a;
    // Only a is edited here, except in type 3, which can also set P of b.
    switch (type) {
        case 1:
            if (StressA(stress)) {
                DropPOrSoften(a);
            } else if (StressB(stress)) {
                // "@" forces a plain drop, even of an "е" after "л".
                if (HasMarkIn(marks, "@")) {
                    DropP(a);
                } else if (P(a) == Ch("е") && PP(a) == Ch("л")) {
                    SetP(a, Ch("ь"));
                } else {
                    DropP(a);
                }
            } else if (StressE(stress)) {
                DropP(a);
            }
            break;
        case 2:
            if (StressA(stress)) {
                if (P(a) == Ch("е") && PP(a) == Ch("л")) {
                    SetP(a, Ch("ь"));
                } else {
                    DropP(a);
                }
            } else if (StressB(stress) || StressE(stress)) {
                DropP(a);
            }
            break;
        case 3:
            if (StressA(stress)) {
                DropPOrSoften(a);
            } else if (StressB(stress) || StressD(stress)) {
                // The three tests in order, each on what the previous left.
                if (P(a) == Ch("е") && IsVowel(PP(a))) SetP(a, Ch("й"));
                if (P(a) == Ch("е") && IsConsonantSign(PP(a))) SetP(a, Ch("ь"));
                if (P(a) == Ch("о")) {
                    DropP(a);
                    // кружок: the genitive plural stem кружек.
                    if (IsHissing(PP(s.b))) SetP(s.b, Ch("е"));
                }
            }
            break;
        case 5:
            if (StressA(stress) || StressB(stress)) {
                if (P(a) == Ch("е") && PP(a) == Ch("л")) {
                    SetP(a, Ch("ь"));
                } else if ((P(a) == Ch("е") || P(a) == Ch("я")) && IsVowel(PP(a))) {
                    SetP(a, Ch("й"));
                } else {
                    DropP(a);
                }
            }
            break;
        case 6:
            // Type 6 works on L, not on P.
            if (L(a) == Ch("е")) SetL(a, Ch("ь"));
            break;
        default:
            break;
    }
}

// Fleeting vowel of feminine nouns ("ж", "мо-жо", "жо").
void FleetingFeminine(Working& s, std::int32_t type, char stress, const Marks& marks) {
    std::string& a = s.a;
    switch (type) {
        case 1:
            if (StressA(stress) || StressD(stress)) {
                // Insert puts the vowel between P and L: "о" after a velar P and "е" after any
                // other letter. A P of "ь" is itself turned into "е".
                if (IsVelar(P(a))) {
                    Insert(a, W("о"));
                } else if (P(a) == Ch("ь")) {
                    SetP(a, Ch("е"));
                } else {
                    Insert(a, W("е"));
                }
            } else if (StressB(stress)) {
                if (IsHissing(P(a))) {
                    Insert(a, W("о"));
                } else if (P(a) == Ch("ь") || P(a) == Ch("й")) {
                    SetP(a, Ch("е"));
                }
            } else if (StressE(stress) || StressF(stress)) {
                Insert(a, W("е"));
            }
            break;
        case 2:
            if (StressA(stress)) {
                // "ь" and "й" are never hissing.
                if (P(a) == Ch("ь") || P(a) == Ch("й")) {
                    SetP(a, Ch("е"));
                } else {
                    Insert(a, W("е"));
                }
            } else if (StressB(stress)) {
                // Stress b inserts "е" only under "@".
                if (HasMarkIn(marks, "@")) Insert(a, W("е"));
            } else if (StressD(stress) || StressE(stress)) {
                Insert(a, W("е"));
            }
            break;
        case 3:
            if (StressA(stress)) {
                if (IsHissing(P(a))) {
                    Insert(a, W("е"));
                } else if (P(a) == Ch("ь") || P(a) == Ch("й")) {
                    SetP(a, Ch("е"));
                } else {
                    Insert(a, W("о"));
                }
            } else if (StressB(stress)) {
                if (P(a) == Ch("й")) {
                    SetP(a, Ch("е"));
                } else {
                    Insert(a, W("о"));
                }
            } else if (StressD(stress)) {
                InsertBefore(a, 1, W("о"));  // between PP and P
            } else if (StressF(stress)) {
                if (P(a) == Ch("ь")) {
                    SetP(a, Ch("е"));
                } else {
                    Insert(a, W("о"));
                }
            }
            break;
        case 5:
            // Type 5 always inserts "е", whatever the stress.
            Insert(a, W("е"));
            break;
        case 6:
            DropL(a);
            // Example: "стать" with a stress other than a loses its "ь" and gains "ей", giving
            // "статей".
            Append(a, StressA(stress) ? W("ий") : W("ей"));
            break;
        case 8:
            // Type 8 drops P, whatever letter it is.
            DropP(a);
            break;
        default:
            break;
    }
}

// Fleeting vowel of neuter nouns ("с", "со").
void FleetingNeuter(Working& s, std::int32_t type, char stress) {
    std::string& a = s.a;
    switch (type) {
        case 1:
            if (StressA(stress)) {
                Insert(a, IsVelar(P(a)) ? W("о") : W("е"));
            } else if (StressB(stress)) {
                Insert(a, W("о"));
            } else if (StressC(stress)) {
                Insert(a, W("е"));
            } else if (StressD(stress)) {
                if (IsVelar(P(a))) {
                    Insert(a, W("о"));
                } else if (P(a) == Ch("ь")) {
                    SetP(a, Ch("е"));
                } else {
                    Insert(a, W("е"));
                }
            }
            break;
        case 3:
        case 5:
            if (StressA(stress) || StressB(stress)) {
                if (P(a) == Ch("ь")) {
                    SetP(a, Ch("е"));
                } else if (P(a) == Ch("й")) {
                    // Here a "й" becomes "и", not "е".
                    SetP(a, Ch("и"));
                } else {
                    Insert(a, W("е"));
                }
            } else if (StressC(stress)) {
                Insert(a, W("е"));
            } else if (StressD(stress)) {
                if (P(a) == Ch("ь") || P(a) == Ch("й")) {
                    // After "я" the sign becomes "и", so "яйц" gives "яиц".
                    SetP(a, PP(a) == Ch("я") ? Ch("и") : Ch("е"));
                } else {
                    Insert(a, W("е"));
                }
            } else if (StressF(stress)) {
                // Stress f changes only a P of "ь"; any other P is left as it is.
                if (P(a) == Ch("ь")) SetP(a, Ch("е"));
            }
            break;
        case 6:
            DropL(a);
            // Here stress b selects "ей" and every other stress "ий", the opposite test to
            // FleetingFeminine type 6.
            Append(a, StressB(stress) ? W("ей") : W("ий"));
            break;
        default:
            break;
    }
}

// Velar to hissing: г -> ж, к -> ч, х -> ш; `last` is the letter tested.
char VelarToHissing(char last, char otherwise) {
    // When `last` is not velar the fallback is returned, so a caller keeps its letter by passing
    // that letter as `otherwise`.
    if (last == Ch("г")) return Ch("ж");
    if (last == Ch("к")) return Ch("ч");
    if (last == Ch("х")) return Ch("ш");
    return otherwise;
}

// Fleeting vowel of adjectives without marks "1" and "2" (short forms).
void FleetingAdjective(Working& s, std::int32_t type, char stress) {
    std::string& a = s.a;
    // Checked before the type, so for every type a P of "ь" or "й" just becomes "е".
    if (P(a) == Ch("ь") || P(a) == Ch("й")) {
        SetP(a, Ch("е"));
        return;
    }
    switch (type) {
        case 1:
            if (StressB(stress)) {
                Insert(a, IsHissing(P(a)) ? W("о") : W("е"));
            } else {
                Insert(a, W("е"));
            }
            break;
        case 2:
            Insert(a, W("е"));
            break;
        case 3:
            Insert(a, IsHissing(P(a)) ? W("е") : W("о"));
            // The comparative stem: крепк gives крепч.
            SetL(s.b, VelarToHissing(L(a), L(s.b)));
            break;
        default:
            break;
    }
}

// Nouns with mark "^".
void CaretNoun(Working& s, std::string_view mark, std::int32_t type) {
    std::string& a = s.a;
    if (mark == W("м") || mark == W("мо")) {
        if (type == 1) {
            // Type 1 drops the last two letters, whatever they are.
            DropLast(a, 2);  // граждан-ин
        } else if (type == 3) {
            // The four tests run in order on a. After a match, a ends in "ят", "ат", "ятк" or
            // "атк", which none of the later tests match. The "енок" and "онок" forms set c equal
            // to a; the "еночек" and "оночек" forms give c its own ending.
            if (EndsWith(a, W("енок"))) {
                DropLast(a, 4);
                s.b = a;
                Append(s.b, W("енк"));
                Append(a, W("ят"));
                s.c = a;
            }
            if (EndsWith(a, W("онок"))) {
                DropLast(a, 4);
                s.b = a;
                Append(s.b, W("онк"));
                Append(a, W("ат"));
                s.c = a;
            }
            if (EndsWith(a, W("еночек"))) {
                DropLast(a, 6);
                s.c = a;
                Append(s.c, W("яток"));
                s.b = a;
                Append(s.b, W("еночк"));
                Append(a, W("ятк"));
            }
            if (EndsWith(a, W("оночек"))) {
                DropLast(a, 6);
                s.c = a;
                Append(s.c, W("аток"));
                s.b = a;
                Append(s.b, W("оночк"));
                Append(a, W("атк"));
            }
        }
    } else if (mark == W("с")) {
        Append(a, W("ен"));  // врем-ен-и
    }
}

// The consonant alternation of verb types 4..6 on the last letter of `a`.
void AlternateVerbConsonant(std::string& a, bool markQ) {
    // Examples: a labial gets "л" appended, so "люб" becomes "любл". In "чист" the "т" follows
    // "с", so the "т" goes and the "с" becomes "щ", giving "чищ".
    const char last = L(a);
    if (OneOf(last, W("бвмпф"))) {
        Append(a, W("л"));
    } else if (OneOf(last, W("гдз"))) {
        SetL(a, Ch("ж"));
    } else if (last == Ch("к") || last == Ch("т")) {
        if (P(a) == Ch("с")) {
            // ск, ст -> щ
            DropL(a);
            SetL(a, Ch("щ"));
        } else if (last == Ch("т") && markQ) {
            SetL(a, Ch("щ"));
        } else {
            SetL(a, Ch("ч"));
        }
    } else if (last == Ch("с") || last == Ch("х")) {
        SetL(a, Ch("ш"));
    }
}

// Verb stems ("св", "нсв", "св-нсв").
void VerbStems(Working& s, std::int32_t type, const Marks& marks) {
    std::string& a = s.a;
    std::string& b = s.b;
    auto has = [&marks](std::string_view sign) { return HasMarkIn(marks, sign); };
    switch (type) {
        case 2: {
            // рисова -> рису, воева -> вою, ночева -> ночу
            const bool yu = PP(a) == Ch("е") && !IsHissing(FromEnd(a, 3));
            DropLast(a, 3);
            Append(a, yu ? Ch("ю") : Ch("у"));
            // Under "О", b keeps the stored stem with its PP set to "о".
            if (has(W("О"))) SetPP(b, Ch("о"));
            break;
        }
        case 3:
            DropL(a);
            // Under "^", b loses its last two letters unless "5" and "6" are both present.
            if (has("^") && !(has("5") && has("6"))) DropLast(b, 2);
            break;
        case 4:
        case 5:
        case 6:
            DropL(a);
            // Type 6 under "^" stops here: a only loses its last letter, and b and c stay as
            // stored.
            if (type == 6 && has("^")) break;
            AlternateVerbConsonant(a, has("Q"));
            // Type 6 leaves b as stored; types 4 and 5 drop its last letter.
            if (type == 4 || type == 5) DropL(b);
            // c becomes the alternated a with "д" appended, for example "освобож" to "освобожд".
            if (has(W("Ж"))) {
                s.c = a;
                Append(s.c, W("д"));
            }
            break;
        case 7:
            // A last "с" is replaced by the remark letter. With no "(+x+)" group that letter is '
            // ', which is reset to "с" and followed by "т", giving "ст". Example: "вес" with
            // remark letter "д" becomes "вед", and b then becomes "ве".
            if (L(a) == Ch("с")) {
                const char letter = RemarkLetter();
                SetL(a, letter);
                if (letter == ' ') {
                    SetL(a, Ch("с"));
                    Append(a, W("т"));
                }
            }
            if (L(a) == Ch("т") || L(a) == Ch("д")) {
                b = a;
                DropL(b);
            }
            break;
        case 8:
            // Appends the remark letter, which is ' ' when there is none. b gets "ж" when that
            // letter is "г", otherwise "ч".
            Append(a, RemarkLetter());
            Append(b, L(a) == Ch("г") ? W("ж") : W("ч"));
            break;
        case 9:
            // Example: "тере" keeps only its first letter and gains "р", giving "тр".
            ReplaceLast(a, 3, W("р"));
            DropL(b);
            break;
        case 10:
            DropL(a);
            break;
        case 11:
            SetL(a, Ch("ь"));
            SetL(b, Ch("е"));
            break;
        case 12:
            if (L(a) == Ch("ы")) SetL(a, Ch("о"));
            break;
        case 13:
            DropLast(a, 2);
            break;
        case 14:
            // P "н" is checked first; its branches pick the new ending by the letter before the
            // "н".
            if (P(a) == Ch("н")) {
                const char before = PP(a);
                if (IsVowel(before)) {
                    // поня -> пойм, приня -> прим
                    ReplaceLast(a, 2, before == Ch("и") ? W("м") : W("йм"));
                } else {
                    // вня -> внемл, сня -> сним
                    ReplaceLast(a, 1, before == Ch("в") ? W("емл") : W("им"));
                }
            } else if (IsVowel(P(a)) || P(a) == Ch("ъ")) {
                ReplaceLast(a, 1, W("емл"));  // подъя -> подъемл
            } else {
                SetL(a, Ch("н"));  // жа -> жн
            }
            break;
        case 15:
            Append(a, W("н"));
            break;
        case 16:
            Append(a, W("в"));
            break;
        default:
            break;
    }
}

}  // namespace

void ComputeStemVariants(std::string_view stem, std::string_view mark, std::int32_t typeNumber,
                         std::string_view stress, const std::array<std::string, 6>& marks,
                         std::string_view remark) {
    // Copies first: the arguments may be views of the slots or of CurrentEntry.
    MakeCurrentRemark(remark);
    const std::string stored = Cut(stem, kStemCapacity);
    const std::string markText = Cut(mark, kMarkLettersUsed);
    const std::string_view m = markText;
    const char stressLetter = static_cast<char>(LetterAt(stress, 1));
    auto has = [&marks](std::string_view sign) { return HasMarkIn(marks, sign); };

    // Every rule edits these copies; stored itself stays as read.
    Working s{stored, stored, stored};

    // Fleeting vowel.
    if (has("*")) {
        if (m == W("м") || m == W("мо")) {
            FleetingMasculine(s, typeNumber, stressLetter, marks);
        }
        if ((m == W("ж") || m == W("мо-жо") || m == W("жо")) && !has("2")) {
            FleetingFeminine(s, typeNumber, stressLetter, marks);
        }
        if ((m == W("с") || m == W("со")) && !has("2")) {
            FleetingNeuter(s, typeNumber, stressLetter);
        }
        if (m == W("п") && !has("1") && !has("2")) {
            FleetingAdjective(s, typeNumber, stressLetter);
        }
        if (m == W("п") && (has("1") || has("2"))) {
            DropL(s.a);
        }
    }

    // Velar adjectives: the comparative stem.
    if (m == W("п") && typeNumber == 3 && !has("*")) {
        // Passing L(s.a) as the fallback leaves a non-velar last letter unchanged.
        SetL(s.a, VelarToHissing(L(s.a), L(s.a)));
    }

    if (has("^")) CaretNoun(s, m, typeNumber);

    // Pronouns with a fleeting vowel.
    if ((m == W("мс") || m == W("мс-п")) && has("*")) {
        if (typeNumber == 2) {
            // Type 2 drops P, whatever letter it is.
            DropP(s.a);
        } else if (typeNumber == 6) {
            // Only Latin a, Cyrillic а and Latin b replace the last letter.
            if (stressLetter == 'a' || stressLetter == Ch("а") || stressLetter == 'b') {
                SetL(s.a, Ch("ь"));
            } else {
                // Any other stress letter keeps the last letter and adds "ь" after it.
                Append(s.a, W("ь"));
            }
        }
    }

    if (m == W("св") || m == W("нсв") || m == W("св-нсв")) {
        VerbStems(s, typeNumber, marks);
    }

    // Store.
    stemVariants[1] = stored;
    stemVariants[2] = Cut(s.a, kStemCapacity);
    stemVariants[3] = Cut(s.b, kStemCapacity);
    stemVariants[4] = Cut(s.c, kStemCapacity);
}

// Scans the current remark for the first "(+x+)" group and returns a letter for x. It returns "т"
// for T or Т, "с" for C or С, "б" for Q, "г" for S, "к" for Z, and any other x as it stands.
// Returns ' ' when the remark holds no such group.
char RemarkLetter() {
    const std::string& text = CurrentEntry.remark;
    // The bound i + 5 <= size keeps the read of text[i + 4] in range. The letter at i + 2 is taken
    // whatever it is.
    for (std::size_t i = 0; i + 5 <= text.size(); ++i) {
        if (text[i] != '(' || text[i + 1] != '+' || text[i + 3] != '+' || text[i + 4] != ')') {
            continue;
        }
        const char x = text[i + 2];
        if (x == 'T' || x == Ch("Т")) return Ch("т");
        if (x == 'C' || x == Ch("С")) return Ch("с");
        if (x == 'Q') return Ch("б");
        if (x == 'S') return Ch("г");
        if (x == 'Z') return Ch("к");
        return x;
    }
    return ' ';
}

}  // namespace lexova

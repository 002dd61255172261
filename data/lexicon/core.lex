# Lexova core lexicon: common Russian words with their grammatical indices.
#
# This lexicon is Lexova's own work, written for the project and released
# under the project's MIT licence (see LICENSE at the top of the repository).
# The words and their indices are those that any grammar of Russian gives;
# no dictionary file was copied.
#
# Format: docs/lexicon-format.md.  Conventions used throughout (see also
# data/lexicon/README.md):
#
# * The analyser looks a word up by the stem it actually shows.  A word whose
#   forms are built on more than one stem therefore has one entry per stem:
#   the dictionary stem (derived from the lemma), and for every alternate stem
#   an entry with stem= and one of the marks
#       z  the stem of the forms built on the main alternate (slot 2),
#       y  the stem of the forms built on the second alternate (slot 3),
#       x  the third alternate (slot 4: the -жд- of participles, mark Ж),
#       w  one stem serving both alternates (slots 2 and 3).
#   The lemma column always holds the real lemma; the analyser rebuilds the
#   dictionary stem from the alternate one, or takes the lemma from the delta
#   dictionary when the alternate cannot be reversed by rule (mark @).
# * A verb's alternate-stem entries carry the same prefix row and the same
#   bound-stem mark (Щ: only with a prefix, which makes it perfective; Ь: only
#   with a prefix, aspect kept, row of prefix table 2) as its main entry.
# * Index 0 entries are whole words.  With mark [ and codes= they give the
#   listed forms (FormCode vocabulary: ei/er/ed/ew/et/ep singular cases,
#   mi/mr/md/mw/mt/mp plural cases, ine1..inm3 present persons, ipem/ipej/
#   ipes/ipm past, pe2/pm2 imperative, zi infinitive, zdn present gerund,
#   eim/erj/... adjective and pronoun cases with gender); base= is the lemma
#   or, for verbs, the stem the lemma is built on.

# ---------------------------------------------------------------------------
# Prefix-set rows.  Classes: 1 вы, 2 до, 3 за, 4 на (two letters), 6 о,
# 7 пере, 8 по, 10 пре, 11 при, 12 про, 13 у, 14 в/во/въ, 15 вз/вс/взо,
# 16 воз/вос, 17 из/ис/изо, 18 над, 19 об/обо/объ, 20 от/ото/отъ, 21 пред,
# 22 под/подо/подъ, 23 раз/рас/разо, 24 с/со/съ.
# Table 1 serves ordinary entries and perfective bound stems (Щ); table 2
# serves imperfective bound stems (Ь), whose prefixed forms stay imperfective.
# ---------------------------------------------------------------------------

# table 1
@prefixes1 1  1,2,3,4,6,7,8,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24
@prefixes1 2  1,2,3,4,7,8,11,12,13,14,15,17,19,20,22,23,24
@prefixes1 3  11
@prefixes1 4  8
@prefixes1 5  3,8,23
@prefixes1 6  1,2,3,7,8,11,12,13,14,19,20,22,23,24
@prefixes1 7  1,3,4,7,8,11,13,14,17,19,20,21,22,23,24
@prefixes1 8  1,2,3,4,6,8,11,13,20
@prefixes1 9  1,7,21,22,23
@prefixes1 10 1,8,17,20,23
@prefixes1 11 2,3,4,6,7,11,13,14,16,20,23
@prefixes1 12 4,6,7,23
@prefixes1 13 1,3,8,12,19
@prefixes1 14 14,15,19,20,22,23,24
@prefixes1 15 14,15,19,20,22,23
@prefixes1 16 1,2,3,4,7,8,11,12,13,17
@prefixes1 17 1,2,3,4,7,11,13,17,24
@prefixes1 18 14,19,20,22,23,24
@prefixes1 19 1,2,7,19,22
@prefixes1 20 1,3,4,8,12,17,24
@prefixes1 21 1,2,3,7,8,11,12,13,17,20,22,23,24
@prefixes1 22 1,2,3,8,10,11,12,13,17,20,24
@prefixes1 23 8,24
@prefixes1 24 1,2,3,6,7,8,11,12,13,14,19,20,23,24
@prefixes1 25 2,3,7,12,16,22,23,24
@prefixes1 26 3,8,11,13,24
@prefixes1 27 3,4,7,11,13,20,22,24
@prefixes1 28 1,2,3,4,7,8,12,13,14,15,17,19,20,22,23,24
@prefixes1 29 1,2,3,4,6,7,8,10,11,12,13,14,15,16,17,18,19,20,21,22,23
@prefixes1 30 3,4,11,15
@prefixes1 31 3,6,8
@prefixes1 32 3,4,8,11,13,14,17,20,23
@prefixes1 33 3,8,24
@prefixes1 34 1,3,4,6,8,11,12,13,14,20,23
@prefixes1 35 1,3,4,8,11,16,19,20,22,24
@prefixes1 36 1,3,4,8,11,24
@prefixes1 37 17,20,22,23,24
@prefixes1 38 7,16
@prefixes1 39 1,2,3,4,7,8,12,13,20
@prefixes1 40 19,20,22,23,24

# table 2
@prefixes2 1  1,3,4,7,8,11,12,13,19,20,22,23,24
@prefixes2 2  1,2,3,4,6,8,11,13,20
@prefixes2 3  1,7,21,22,23
@prefixes2 4  1,8,17,20,23
@prefixes2 5  4
@prefixes2 6  1,2,3,4,7,8,11,12,13,14,15,16,17,19,20,22,23,24
@prefixes2 7  1,2,3,7,8,11,12,13,17,20,22,23,24
@prefixes2 8  2,6,7,11,13,14,20
@prefixes2 9  2,3,10,11,13,17,20,24
@prefixes2 10 11,13,24
@prefixes2 11 3,8,15,20,23,24
@prefixes2 12 1,3,8,12,19
@prefixes2 13 1,3,4,7,8,11,13,16,17,19,20,21,22,23,24
@prefixes2 14 1,2,3,4,7,8,11,13,14,20,21,22,23,24
@prefixes2 15 1,4,7,8,11,13,14,20
@prefixes2 16 23
@prefixes2 17 1,3,4,7,11,13,14,15,17,19,20,22,23,24
@prefixes2 18 1,2,3,7,11,12,13,14,19,20,22,23,24
@prefixes2 19 1,3,4,8,12
@prefixes2 20 3,4,20

# ===========================================================================
# NOUNS
# ===========================================================================

# ---------------------------------------------------------------------------
# Masculine, type 1 (hard stems): plain paradigms, stress schemes a-e,
# second genitive Р (чаю, народу), second locative П (в лесу), irregular
# nominative plural 1 (дома), zero genitive plural 2 (раз, глаз, солдат).
# ---------------------------------------------------------------------------
стол        м      1b
дом         м      1c     marks=1
город       м      1c     marks=1
лес         м      1c     marks=1П
сад         м      1c     marks=П
год         м      1c     marks=П
мир         м      1c
вид         м      1a
образ       м      1a
состав      м      1a
комитет     м      1a
клуб        м      1a
перевод     м      1a
фронт       м      1a
уезд        м      1a
код         м      1a
сезон       м      1a
остров      м      1c     marks=1
ряд         м      1c     marks=П
ход         м      1c     marks=П
волос       м      1e     marks=2
завод       м      1a
народ       м      1a     marks=Р
вопрос      м      1a
ответ       м      1a
раз         м      1c     marks=2
глаз        м      1c     marks=12П
час         м      1b     marks=П
голос       м      1c     marks=1
поезд       м      1c     marks=1
адрес       м      1c     marks=1
номер       м      1c     marks=1
паспорт     м      1c     marks=1
цвет        м      1c     marks=1П
мост        м      1b     marks=П
нос         м      1c     marks=П
двор        м      1b     marks=П
пол         м      1e     marks=П
хлеб        м      1a
суп         м      1c     marks=Р
сыр         м      1c     marks=Р
сахар       м      1a     marks=Р
магазин     м      1a
институт    м      1a
университет м      1a
театр       м      1a
класс       м      1a
текст       м      1a
факт        м      1a
результат   м      1a
интерес     м      1a
план        м      1a
центр       м      1a
район       м      1a
телефон     м      1a
компьютер   м      1a
автобус     м      1a
билет       м      1b
обед        м      1a
ужин        м      1a
закон       м      1a
совет       м      1a
разговор    м      1a
рассказ     м      1a
фильм       м      1a
труд        м      1b
лист        м      1b
стул        м      1a
привет      м      1a
спорт       м      1a     marks=Ч
свет        м      1a
март        м      1a
август      м      1a
студент     мо     1a
президент   мо     1a
министр     мо     1a
инженер     мо     1a
офицер      мо     1a
автор       мо     1a
пассажир    мо     1a
турист      мо     1a
журналист   мо     1a
чемпион     мо     1a
член        мо     1a
актёр       мо     1a
солдат      мо     1a     marks=2
брат        мо     1a
сын         мо     1c
кот         мо     1b
доктор      мо     1c     marks=1
профессор   мо     1c     marks=1
директор    мо     1c     marks=1

# Fleeting vowel: the nominative stem, and the stem without the vowel (*z).
сон         м      1*b
сон         м      1*b    marks=z       stem=сн
ветер       м      1*a    marks=П
ветер       м      1*a    marks=zП      stem=ветр
рот         м      1*b    marks=П
рот         м      1*b    marks=zП      stem=рт
лоб         м      1*b    marks=П
лоб         м      1*b    marks=zП      stem=лб
угол        м      1*b    marks=П
угол        м      1*b    marks=zП      stem=угл
лёд         м      1*b    marks=П
лёд         м      1*b    marks=zП      stem=льд
орёл        мо     1*b
орёл        мо     1*b    marks=z       stem=орл

# Mark ^ in type 1: -ин nouns lose -ин in the plural (граждане, граждан).
гражданин   мо     1a     marks=^
гражданин   мо     1a     marks=z^      stem=граждан
англичанин  мо     1a     marks=^
англичанин  мо     1a     marks=z^      stem=англичан
крестьянин  мо     1a     marks=^
крестьянин  мо     1a     marks=z^      stem=крестьян

# ---------------------------------------------------------------------------
# Masculine, type 2 (soft stems in -ь): учителя (1), дня (fleeting, *z).
# ---------------------------------------------------------------------------
учитель     мо     2c     marks=1
писатель    мо     2a
деятель     мо     2a
житель      мо     2a
водитель    мо     2a
руководитель мо    2a
родитель    мо     2a
зритель     мо     2a
преподаватель мо   2a
гость       мо     2e
царь        мо     2b
король      мо     2b
рубль       м      2b
словарь     м      2b
автомобиль  м      2a
портфель    м      2a
корабль     м      2b
дождь       м      2b
январь      м      2b
февраль     м      2b
апрель      м      2a
июнь        м      2a
июль        м      2a
сентябрь    м      2b
октябрь     м      2b
ноябрь      м      2b
декабрь     м      2b
день        м      2*b
день        м      2*b    marks=z       stem=дн
огонь       м      2*b
огонь       м      2*b    marks=z       stem=огн
камень      м      2*a
камень      м      2*a    marks=z       stem=камн
уровень     м      2*a
уровень     м      2*a    marks=z       stem=уровн
уголь       м      2*b
уголь       м      2*b    marks=z       stem=угл

# ---------------------------------------------------------------------------
# Masculine, type 3 (velar stems): fleeting -ок (рынка, кружка), and the
# young-animal nouns with ^: котёнок, котёнка (y), котята, котят (z).
# ---------------------------------------------------------------------------
урок        м      3a
округ       м      3c     marks=1
полк        м      3b     marks=П
язык        м      3b
парк        м      3a
банк        м      3a
звук        м      3a
шаг         м      3c     marks=П
успех       м      3a
праздник    м      3a
учебник     м      3a
понедельник м      3a
вторник     м      3b
четверг     м      3b
берег       м      3c     marks=1П
снег        м      3c     marks=1П
бок         м      3c     marks=1П
век         м      3c     marks=1П
завтрак     м      3a
запах       м      3a
смех        м      3a     marks=Р
страх       м      3a     marks=Р
враг        мо     3b
бог         мо     3c
мальчик     мо     3a
ученик      мо     3b
старик      мо     3b
друг        мо     3a
человек     мо     3a     marks=2
рынок       м      3*a
рынок       м      3*a    marks=z       stem=рынк
подарок     м      3*a
подарок     м      3*a    marks=z       stem=подарк
порядок     м      3*a
порядок     м      3*a    marks=z       stem=порядк
замок       м      3*a
замок       м      3*a    marks=z       stem=замк
звонок      м      3*b
звонок      м      3*b    marks=z       stem=звонк
кусок       м      3*b
кусок       м      3*b    marks=z       stem=куск
кружок      м      3*b
кружок      м      3*b    marks=z       stem=кружк
потолок     м      3*b
потолок     м      3*b    marks=z       stem=потолк
платок      м      3*b
платок      м      3*b    marks=z       stem=платк
мешок       м      3*b
мешок       м      3*b    marks=z       stem=мешк
ребёнок     мо     3*a
ребёнок     мо     3*a    marks=z       stem=ребенк
десяток     м      3*a
десяток     м      3*a    marks=z       stem=десятк
посёлок     м      3*b
посёлок     м      3*b    marks=z       stem=поселк
# The alternate stems of a ^ noun are rebuilt by the ^ rule alone, so they
# carry no * (the fleeting-vowel rule would disturb the rebuilding).
котёнок     мо     3a     marks=^
котёнок     мо     3a     marks=y^      stem=котенк
котёнок     мо     3a     marks=z^      stem=котят
медвежонок  мо     3a     marks=^
медвежонок  мо     3a     marks=y^      stem=медвежонк
медвежонок  мо     3a     marks=z^      stem=медвежат

# ---------------------------------------------------------------------------
# Masculine, type 4 (hissing stems): instrumental -ом under b, -ем under a/c.
# ---------------------------------------------------------------------------
врач        мо     4b
товарищ     мо     4a
муж         мо     4c
нож         м      4b
карандаш    м      4b
этаж        м      4b
ключ        м      4b
плащ        м      4b
гараж       м      4b
матч        м      4a

# ---------------------------------------------------------------------------
# Masculine, type 5 (stems in ц): отца (*z), месяцев.
# ---------------------------------------------------------------------------
месяц       м      5a
отец        мо     5*b
отец        мо     5*b    marks=z       stem=отц
боец        мо     5*b
боец        мо     5*b    marks=z       stem=бойц
певец       мо     5*b
певец       мо     5*b    marks=z       stem=певц
немец       мо     5*a
немец       мо     5*a    marks=z       stem=немц
конец       м      5*b
конец       м      5*b    marks=z       stem=конц
образец     м      5*b
образец     м      5*b    marks=z       stem=образц
танец       м      5*a
танец       м      5*a    marks=z       stem=танц
палец       м      5*a
палец       м      5*a    marks=z       stem=пальц

# ---------------------------------------------------------------------------
# Masculine, types 6-8: й after a vowel (чай with Р, край with 1 and П),
# -ий (гений: prepositional -и), путь (its instrumental comes whole).
# ---------------------------------------------------------------------------
музей       м      6a
случай      м      6a
трамвай     м      6a
май         м      6a
сарай       м      6a
чай         м      6c     marks=Р
край        м      6c     marks=1П
бой         м      6c     marks=П
герой       мо     6a
воробей     мо     6*b
воробей     мо     6*b    marks=z       stem=воробь
гений       мо     7a
санаторий   м      7a
комментарий м      7a
сценарий    м      7a
путь        м      8b
путём       м      0      marks=[       base=путь     codes=et
# The ending tables have no -и row for masculine type 8.
пути        м      0      marks=[       base=путь     codes=er;ed;ep;mi;mw

# ---------------------------------------------------------------------------
# Masculine nouns of the а-declension.  The declension follows the gender
# group of the mark, so these carry мо-жо (animate, а-declension); 2 gives
# the genitive and animate accusative plural in -ей.
# ---------------------------------------------------------------------------
папа        мо-жо  1a
мужчина     мо-жо  1a
дедушка     мо-жо  3*a
дедушка     мо-жо  3*a    marks=z       stem=дедушек
дядя        мо-жо  2a     marks=2
юноша       мо-жо  4a     marks=2

# Common gender.
сирота      мо-жо  1d
коллега     мо-жо  3a
умница      мо-жо  5a

# ---------------------------------------------------------------------------
# Feminine, type 1: a/d/d'/f' schemes; fleeting genitive plural (*z:
# сестёр, сосен, кукол).
# ---------------------------------------------------------------------------
работа      ж      1a
школа       ж      1a
машина      ж      1a
комната     ж      1a
квартира    ж      1a
минута      ж      1a
газета      ж      1a
погода      ж      1a
природа     ж      1a     marks=Ч
культура    ж      1a
литература  ж      1a
программа   ж      1a
проблема    ж      1a
система     ж      1a
тема        ж      1a
форма       ж      1a
группа      ж      1a
команда     ж      1a
служба      ж      1a
победа      ж      1a
коммуна     ж      1a
сила        ж      1a
страна      ж      1d
война       ж      1d
звезда      ж      1d
беда        ж      1d
игра        ж      1d
вода        ж      1d'
зима        ж      1d'
стена       ж      1d'
цена        ж      1d'
голова      ж      1f'
гора        ж      1f'
сторона     ж      1f'
мама        жо     1a
женщина     жо     1a
рыба        жо     1a
жена        жо     1d
весна       ж      1*d
весна       ж      1*d    marks=z       stem=весен
сосна       ж      1*d
сосна       ж      1*d    marks=z       stem=сосен
кукла       ж      1*a
кукла       ж      1*a    marks=z       stem=кукол
сестра      жо     1*d
сестра      жо     1*d    marks=z       stem=сестер

# ---------------------------------------------------------------------------
# Feminine, type 2 (-я after a consonant): неделя, земля (земель, *z),
# песня (песен: the stem in -ен takes no -ь).  The genitive plurals кухонь
# and деревень follow no rule and come as whole words.
# ---------------------------------------------------------------------------
неделя      ж      2a
буря        ж      2a
тётя        жо     2a
няня        жо     2a
земля       ж      2*d'
земля       ж      2*d'   marks=z       stem=земел
песня       ж      2*a
песня       ж      2*a    marks=z       stem=песен
кухня       ж      2*a
кухонь      ж      0      marks=[       base=кухня    codes=mr
деревня     ж      2*e
деревень    ж      0      marks=[       base=деревня  codes=mr

# ---------------------------------------------------------------------------
# Feminine, type 3 (velar): рука, нога (f'), река (d'); fleeting -ек/-ок in
# the genitive plural, which for animate nouns is also the accusative.
# ---------------------------------------------------------------------------
книга       ж      3a
дорога      ж      3a
наука       ж      3a
политика    ж      3a
техника     ж      3a
экономика   ж      3a
республика  ж      3a
музыка      ж      3a     marks=Ч
рука        ж      3f'
нога        ж      3f'
река        ж      3d'
подруга     жо     3a
собака      жо     3a
девушка     жо     3*a
девушка     жо     3*a    marks=z       stem=девушек
бабушка     жо     3*a
бабушка     жо     3*a    marks=z       stem=бабушек
девочка     жо     3*a
девочка     жо     3*a    marks=z       stem=девочек
дочка       жо     3*a
дочка       жо     3*a    marks=z       stem=дочек
кошка       жо     3*a
кошка       жо     3*a    marks=z       stem=кошек
студентка   жо     3*a
студентка   жо     3*a    marks=z       stem=студенток
ручка       ж      3*a
ручка       ж      3*a    marks=z       stem=ручек
остановка   ж      3*a
остановка   ж      3*a    marks=z       stem=остановок
сумка       ж      3*a
сумка       ж      3*a    marks=z       stem=сумок
тарелка     ж      3*a
тарелка     ж      3*a    marks=z       stem=тарелок
ложка       ж      3*a
ложка       ж      3*a    marks=z       stem=ложек
вилка       ж      3*a
вилка       ж      3*a    marks=z       stem=вилок
сказка      ж      3*a
сказка      ж      3*a    marks=z       stem=сказок

# ---------------------------------------------------------------------------
# Feminine, types 4-7: hissing (задача; душа d': душой, душ), ц (улица),
# -ья/-ея (статья, семья with *z: статей, семей; идея), -ия (армия).
# ---------------------------------------------------------------------------
задача      ж      4a
встреча     ж      4a
дача        ж      4a
каша        ж      4a
роща        ж      4a
тысяча      ж      4a
душа        ж      4d'
улица       ж      5a
граница     ж      5a
столица     ж      5a
больница    ж      5a
страница    ж      5a
птица       жо     5a
учительница жо     5a
школьница   жо     5a
идея        ж      6a
статья      ж      6*b
статья      ж      6*b    marks=z       stem=статей
семья       ж      6*d
семья       ж      6*d    marks=z       stem=семей
история     ж      7a
армия       ж      7a
линия       ж      7a
партия      ж      7a
компания    ж      7a
лекция      ж      7a
станция     ж      7a
ситуация    ж      7a
организация ж      7a
экскурсия   ж      7a
фамилия     ж      7a
энергия     ж      7a
революция   ж      7a
традиция    ж      7a
позиция     ж      7a
операция    ж      7a
федерация   ж      7a
версия      ж      7a
дивизия     ж      7a
информация  ж      7a     marks=Ч
россия      ж      7a     marks=Ч

# ---------------------------------------------------------------------------
# Feminine, type 8 (-ь): дверь, ночь (hissing: ночам); любовь with a
# fleeting vowel (любви, *z); мать and дочь decline on -ер-, and their
# lemma comes from the delta dictionary (@): матерь is not their nominative.
# ---------------------------------------------------------------------------
дверь       ж      8e
ночь        ж      8e
площадь     ж      8e
часть       ж      8e
вещь        ж      8e
речь        ж      8e
печь        ж      8e
область     ж      8e
смерть      ж      8e
роль        ж      8e
власть      ж      8e
новость     ж      8e
степень     ж      8e
жизнь       ж      8a
радость     ж      8a
болезнь     ж      8a
тетрадь     ж      8a
кровать     ж      8a
мысль       ж      8a
частность   ж      8a
деятельность ж     8a     marks=Ч
цель        ж      8a
помощь      ж      8a     marks=Ч
осень       ж      8a     marks=Ч
связь       ж      8a     marks=П
грудь       ж      8f''   marks=П
лошадь      жо     8e
любовь      ж      8*b'   marks=Ч
любовь      ж      8*b'   marks=zЧ      stem=любв
церковь     ж      8*b'
церковь     ж      8*b'   marks=z       stem=церкв
мать        жо     8e     marks=@       stem=матер
мать        жо     0      marks=[       codes=ei;ew
дочь        жо     8e     marks=@       stem=дочер
дочь        жо     0      marks=[       codes=ei;ew
@delta матер жо 0 base=мать codes=ei;ew
@delta дочер жо 0 base=дочь codes=ei;ew

# ---------------------------------------------------------------------------
# Neuter, types 1-3: окно (окон, *z), письмо (писем), слово, место;
# яблоко (1: яблоки), облако (2: облаков); существо is animate (со).
# ---------------------------------------------------------------------------
слово       с      1c
место       с      1c
дело        с      1c
тело        с      1c
право       с      1c
лето        с      1c
утро        с      1c
озеро       с      1c
начало      с      1a
вино        с      1d
село        с      1d
колесо      с      1d
небо        с      1c     marks=Ч
мясо        с      1a     marks=Ч
золото      с      1a     marks=Ч
правительство с    1a
общество    с      1a
государство с      1a
количество  с      1a
качество    с      1a
производство с     1a
средство    с      1a
искусство   с      1a
пространство с     1a
детство     с      1a     marks=Ч
существо    со     1d
окно        с      1*d
окно        с      1*d    marks=z       stem=окон
письмо      с      1*d
письмо      с      1*d    marks=z       stem=писем
число       с      1*d
число       с      1*d    marks=z       stem=чисел
кресло      с      1*a
кресло      с      1*a    marks=z       stem=кресел
поле        с      2c
море        с      2c
горе        с      2a     marks=Ч
яблоко      с      3a     marks=1
облако      с      3c     marks=2
молоко      с      3b     marks=Ч
войско      с      3c

# ---------------------------------------------------------------------------
# Neuter, types 4-5: -о after hissing and ц under b/d/e/f (лицо, плечо),
# -е under a/c (сердце, солнце); fleeting vowels (сердец, колец, яиц).
# ---------------------------------------------------------------------------
жилище      с      4a
училище     с      4a
чудовище    со     4a
плечо       с      4f     marks=1
солнце      с      5a
лицо        с      5d
сердце      с      5*c
сердце      с      5*c    marks=z       stem=сердец
кольцо      с      5*d
кольцо      с      5*d    marks=z       stem=колец
яйцо        с      5*d
яйцо        с      5*d    marks=z       stem=яиц
полотенце   с      5*a
полотенце   с      5*a    marks=z       stem=полотенец

# ---------------------------------------------------------------------------
# Neuter, types 6-8: -ье (ущелий, *z; платьев with 2), -ие (здание),
# время/имя/знамя with ^ (времени, времена: stem + -ен-, z).
# ---------------------------------------------------------------------------
ущелье      с      6*a
ущелье      с      6*a    marks=z       stem=ущелий
воскресенье с      6*a
воскресенье с      6*a    marks=z       stem=воскресений
платье      с      6a     marks=2
здоровье    с      6a     marks=Ч
бельё       с      6b     marks=Ч
здание      с      7a
задание     с      7a
решение     с      7a
мнение      с      7a
положение   с      7a
значение    с      7a
отношение   с      7a
условие     с      7a
движение    с      7a
развитие    с      7a
занятие     с      7a
событие     с      7a
предложение с      7a
образование с      7a
состояние   с      7a
сообщение   с      7a
упражнение  с      7a
объявление  с      7a
предприятие с      7a
учреждение  с      7a
выражение   с      7a
изменение   с      7a
управление  с      7a
исследование с     7a
представление с    7a
желание     с      7a
название    с      7a
собрание    с      7a
расписание  с      7a
создание    с      7a
население   с      7a     marks=Ч
участие     с      7a     marks=Ч
внимание    с      7a     marks=Ч
время       с      8c     marks=^
время       с      8c     marks=z^      stem=времен
имя         с      8c     marks=^
имя         с      8c     marks=z^      stem=имен
знамя       с      8c     marks=^
знамя       с      8c     marks=z^      stem=знамен

# ---------------------------------------------------------------------------
# Indeclinable nouns: whole words; @ lets the wording print their gender
# instead of "unchanging".
# ---------------------------------------------------------------------------
кино        с      0      marks=@
пальто      с      0      marks=@
метро       с      0      marks=@
кафе        с      0      marks=@
радио       с      0      marks=@
такси       с      0      marks=@
меню        с      0      marks=@
кофе        м      0      marks=@
жалюзи      мн_неод 0

# ---------------------------------------------------------------------------
# Plural-only nouns (Ц: no singular; the lemma is the nominative plural).
# брюки keeps its rare singular: "(" hides Ц from analysis, but the lemma
# still reads it.
# ---------------------------------------------------------------------------
деньги      ж      3*f    marks=Ц       stem=деньг
деньги      ж      3*f    marks=zЦ      stem=денег
сутки       ж      3*a    marks=Ц       stem=сутк
сутки       ж      3*a    marks=zЦ      stem=суток
ножницы     ж      5a     marks=Ц       stem=ножниц
каникулы    ж      1a     marks=Ц       stem=каникул
очки        м      3b     marks=Ц       stem=очк
часы        м      1b     marks=Ц       stem=час
ворота      с      1a     marks=Ц       stem=ворот
брюки       ж      3a     marks=(Ц      stem=брюк

# ---------------------------------------------------------------------------
# Suppletive and irregular plurals as whole words, in the manner of
# человек / люди: each form names its codes, base= gives the lemma.
# ---------------------------------------------------------------------------
люди        мо     0      marks=[       base=человек  codes=mi
людей       мо     0      marks=[       base=человек  codes=mr;mw
людям       мо     0      marks=[       base=человек  codes=md
людьми      мо     0      marks=[       base=человек  codes=mt
людях       мо     0      marks=[       base=человек  codes=mp
дети        мо     0      marks=[       base=ребёнок  codes=mi
детей       мо     0      marks=[       base=ребёнок  codes=mr;mw
детям       мо     0      marks=[       base=ребёнок  codes=md
детьми      мо     0      marks=[       base=ребёнок  codes=mt
детях       мо     0      marks=[       base=ребёнок  codes=mp
друзья      мо     0      marks=[       base=друг     codes=mi
друзей      мо     0      marks=[       base=друг     codes=mr;mw
друзьям     мо     0      marks=[       base=друг     codes=md
друзьями    мо     0      marks=[       base=друг     codes=mt
друзьях     мо     0      marks=[       base=друг     codes=mp
братья      мо     0      marks=[       base=брат     codes=mi
братьев     мо     0      marks=[       base=брат     codes=mr;mw
братьям     мо     0      marks=[       base=брат     codes=md
братьями    мо     0      marks=[       base=брат     codes=mt
братьях     мо     0      marks=[       base=брат     codes=mp
сыновья     мо     0      marks=[       base=сын      codes=mi
сыновей     мо     0      marks=[       base=сын      codes=mr;mw
сыновьям    мо     0      marks=[       base=сын      codes=md
сыновьями   мо     0      marks=[       base=сын      codes=mt
сыновьях    мо     0      marks=[       base=сын      codes=mp
мужья       мо     0      marks=[       base=муж      codes=mi
мужей       мо     0      marks=[       base=муж      codes=mr;mw
мужьям      мо     0      marks=[       base=муж      codes=md
мужьями     мо     0      marks=[       base=муж      codes=mt
мужьях      мо     0      marks=[       base=муж      codes=mp
стулья      м      0      marks=[       base=стул     codes=mi;mw
стульев     м      0      marks=[       base=стул     codes=mr
стульям     м      0      marks=[       base=стул     codes=md
стульями    м      0      marks=[       base=стул     codes=mt
стульях     м      0      marks=[       base=стул     codes=mp
листья      м      0      marks=[       base=лист     codes=mi;mw
листьев     м      0      marks=[       base=лист     codes=mr
листьям     м      0      marks=[       base=лист     codes=md
листьями    м      0      marks=[       base=лист     codes=mt
листьях     м      0      marks=[       base=лист     codes=mp
цветы       м      0      marks=[       base=цветок   codes=mi;mw
цветов      м      0      marks=[       base=цветок   codes=mr
цветам      м      0      marks=[       base=цветок   codes=md
цветами     м      0      marks=[       base=цветок   codes=mt
цветах      м      0      marks=[       base=цветок   codes=mp
дерево      с      1a
деревья     с      0      marks=[       base=дерево   codes=mi;mw
деревьев    с      0      marks=[       base=дерево   codes=mr
деревьям    с      0      marks=[       base=дерево   codes=md
деревьями   с      0      marks=[       base=дерево   codes=mt
деревьях    с      0      marks=[       base=дерево   codes=mp
лет         м      0      marks=[       base=год      codes=mr
# The plural-only animate mark of the delta dictionary.  It matches a
# reading only when the reading's own mark is "мн одуш", which no entry of
# this lexicon has; the line keeps the code in the files.
@delta человек мн_одуш 0 base=люди codes=mi

# ---------------------------------------------------------------------------
# Substantivised adjectives: declined as adjectives, restricted to one
# gender of the full form (8 feminine, 9 neuter, 7 masculine).
# ---------------------------------------------------------------------------
столовая    п      1a     marks=8       stem=столов
ванная      п      1a     marks=8       stem=ванн
гостиная    п      1a     marks=8       stem=гостин
запятая     п      1b     marks=8       stem=запят
животное    п      1a     marks=9       stem=животн
насекомое   п      1a     marks=9       stem=насеком
мороженое   п      1a     marks=9       stem=морожен
прохожий    п      4a     marks=7
портной     п      1b     marks=7

# ===========================================================================
# ADJECTIVES
# Short forms follow the second scheme after "/"; a fleeting vowel in the
# short masculine (красен, громок) is a *z entry; the comparative stem of
# velar adjectives (строже, тише, громче) is an alternate entry too.
# Restrictions: - or ! no short forms, & no comparative (given whole, as
# сравн., when it is suppletive), Ы short forms only.
# ===========================================================================

# ---------------------------------------------------------------------------
# Type 1 (hard stems).
# ---------------------------------------------------------------------------
красивый    п      1a/c'
новый       п      1a/b'
старый      п      1a/c
белый       п      1a/c'
жёлтый      п      1a/c'
зелёный     п      1a/c'
серый       п      1a/c
добрый      п      1a/c'
глупый      п      1a/c
правый      п      1a/c
целый       п      1a/c'
готовый     п      1a
богатый     п      1a/c'  marks=&
быстрый     п      1a/c'
слабый      п      1a/c
мокрый      п      1a/c'
тяжёлый     п      1a/b
весёлый     п      1a/c
счастливый  п      1a/c'
частый      п      1a/c'  marks=&
дешёвый     п      1a/c   marks=&
чистый      п      1a/c'  marks=&
левый       п      1a     marks=!&
главный     п      1a     marks=-
государственный п  1a     marks=-&
общественный п     1a     marks=-&
дополнительный п   1a     marks=-&
центральный п      1a     marks=-&
научный     п      1a     marks=-&
южный       п      1a     marks=-&
северный    п      1a     marks=-&
западный    п      1a     marks=-&
восточный   п      1a     marks=-&
основной    п      1b     marks=-&
боевой      п      1b     marks=-&
каждый      п      1a     marks=-&
который     п      1a     marks=-&
некоторый   п      1a     marks=-&
самый       п      1a     marks=-&
голубой     п      1b     marks=-
любой       п      1b     marks=-&
молодой     п      1b/c   marks=&
плохой      п      1b/c   marks=&
простой     п      1b/b'  marks=&
живой       п      1b/c
прямой      п      1b/c'
# Fleeting vowel in the short masculine.
красный     п      1*a/c'
красный     п      1*a/c' marks=z       stem=красен
чёрный      п      1*a/c'
чёрный      п      1*a/c' marks=z       stem=черен
длинный     п      1*a/c'
длинный     п      1*a/c' marks=z       stem=длинен
холодный    п      1*a/c'
холодный    п      1*a/c' marks=z       stem=холоден
тёплый      п      1*a/c'
тёплый      п      1*a/c' marks=z       stem=тепел
трудный     п      1*a/c'
трудный     п      1*a/c' marks=z       stem=труден
важный      п      1*a/c'
важный      п      1*a/c' marks=z       stem=важен
нужный      п      1*a/c'
нужный      п      1*a/c' marks=z       stem=нужен
сильный     п      1*a/c'
сильный     п      1*a/c' marks=z       stem=силен
умный       п      1*a/c'
умный       п      1*a/c' marks=z       stem=умен
свободный   п      1*a/c'
свободный   п      1*a/c' marks=z       stem=свободен
бедный      п      1*a/c'
бедный      п      1*a/c' marks=z       stem=беден
верный      п      1*a/c'
верный      п      1*a/c' marks=z       stem=верен
спокойный   п      1*a/a'
спокойный   п      1*a/a' marks=z       stem=спокоен
довольный   п      1*a
довольный   п      1*a    marks=z       stem=доволен
грустный    п      1*a/c
грустный    п      1*a/c  marks=z       stem=грустен
голодный    п      1*a/c'
голодный    п      1*a/c' marks=z       stem=голоден
интересный  п      1*a
интересный  п      1*a    marks=z       stem=интересен
известный   п      1*a
известный   п      1*a    marks=z       stem=известен
официальный п      1*a
официальный п      1*a    marks=z       stem=официален
крупный     п      1*a/c'
крупный     п      1*a/c' marks=z       stem=крупен
сложный     п      1*a/c'
сложный     п      1*a/c' marks=z       stem=сложен
современный п      1*a
современный п      1*a    marks=z       stem=современен
полный      п      1*a/c''
полный      п      1*a/c'' marks=z      stem=полон
# 1: the short masculine drops -н (медлен); 2: every short form does
# (связан, связана).
медленный   п      1*a    marks=1
медленный   п      1*a    marks=z1      stem=медлен
естественный п     1*a    marks=1
естественный п     1*a    marks=z1      stem=естествен
определённый п     1*a/b  marks=1
определённый п     1*a/b  marks=z1      stem=определен
связанный   п      1*a    marks=2
связанный   п      1*a    marks=z2      stem=связан
образованный п     1*a    marks=2
образованный п     1*a    marks=z2      stem=образован
# Short forms only.
рад         п      1a     marks=Ы
должен      п      1*a    marks=Ы       stem=должн
должен      п      1*a    marks=zЫ      stem=должен

# ---------------------------------------------------------------------------
# Type 2 (soft stems): синий; relative adjectives without short forms or
# comparative (their -ее is the neuter, not a comparative).
# ---------------------------------------------------------------------------
синий       п      2a
последний   п      2a     marks=-&
летний      п      2a     marks=-&
зимний      п      2a     marks=-&
весенний    п      2a     marks=-&
осенний     п      2a     marks=-&
средний     п      2a     marks=-&
верхний     п      2a     marks=-&
нижний      п      2a     marks=-&
ранний      п      2a     marks=-&
поздний     п      2a     marks=-&

# ---------------------------------------------------------------------------
# Type 3 (velar stems): the comparative changes the velar (строже: z);
# with a fleeting vowel the short masculine is z and the comparative y
# (громок, громче).  русский: the short plural slot gives the adverb
# (по-русски).
# ---------------------------------------------------------------------------
русский     п      3a     marks=-&
английский  п      3a     marks=-&
советский   п      3a     marks=-&
детский     п      3a     marks=-&
российский  п      3a     marks=-&
московский  п      3a     marks=-&
американский п     3a     marks=-&
французский п      3a     marks=-&
немецкий    п      3a     marks=-&
всякий      п      3a     marks=-&
какой       п      3b     marks=-&
такой       п      3b     marks=-&
никакой     п      3b     marks=-&
высокий     п      3a/c'  marks=&
широкий     п      3a/c'  marks=&
далёкий     п      3a/c'  marks=&
глубокий    п      3a/c'  marks=&
тихий       п      3a/c'
тихий       п      3a/c'  marks=z       stem=тиш
строгий     п      3a/c'
строгий     п      3a/c'  marks=z       stem=строж
дорогой     п      3b
дорогой     п      3b     marks=z       stem=дорож
сухой       п      3b/c'
сухой       п      3b/c'  marks=z       stem=суш
громкий     п      3*a/c'
громкий     п      3*a/c' marks=z       stem=громок
громкий     п      3*a/c' marks=y       stem=громч
лёгкий      п      3*a/b'
лёгкий      п      3*a/b' marks=z       stem=легок
лёгкий      п      3*a/b' marks=y       stem=легч
мягкий      п      3*a/c'
мягкий      п      3*a/c' marks=z       stem=мягок
мягкий      п      3*a/c' marks=y       stem=мягч
крепкий     п      3*a/c'
крепкий     п      3*a/c' marks=z       stem=крепок
крепкий     п      3*a/c' marks=y       stem=крепч
яркий       п      3*a/a'
яркий       п      3*a/a' marks=z       stem=ярок
яркий       п      3*a/a' marks=y       stem=ярч
жаркий      п      3*a/c'
жаркий      п      3*a/c' marks=z       stem=жарок
жаркий      п      3*a/c' marks=y       stem=жарч
короткий    п      3*a/c' marks=&
короткий    п      3*a/c' marks=z&      stem=короток
узкий       п      3*a/c' marks=&
узкий       п      3*a/c' marks=z&      stem=узок
низкий      п      3*a/c' marks=&
низкий      п      3*a/c' marks=z&      stem=низок
близкий     п      3*a/c' marks=&
близкий     п      3*a/c' marks=z&      stem=близок
маленький   п      3a     marks=-&

# ---------------------------------------------------------------------------
# Type 4 (hissing stems): хороший (a: -его), большой (b: -ого); the short
# neuter of хороший, горячий and свежий is in -о.
# ---------------------------------------------------------------------------
хороший     п      4a/b   marks=&
горячий     п      4a/b
свежий      п      4a/b
большой     п      4b     marks=-&
чужой       п      4b     marks=-&
общий       п      4a/b   marks=-&
настоящий   п      4a     marks=-&
следующий   п      4a     marks=-&
младший     п      4a     marks=-&
старший     п      4a     marks=-&
лучший      п      4a     marks=-&
высший      п      4a     marks=-&
домашний    п      4a     marks=-&
вчерашний   п      4a     marks=-&
сегодняшний п      4a     marks=-&
рабочий     п      4a     marks=-&
бывший      п      4a     marks=-&
больший     п      4a     marks=-&
последующий п      4a     marks=-&

# ---------------------------------------------------------------------------
# Types 5, 6, 7 and 24 of the adjective declension: ц-stems (куцего),
# stressed -ой with -ым (деловой), velar -ой with -им (другой), and stems
# in a vowel with the short masculine in -й (длинношей).
# ---------------------------------------------------------------------------
куцый       п      5a
деловой     п      6b     marks=-&
золотой     п      6b     marks=-&
другой      п      7b     marks=-&
длинношеий  п      24a

# ---------------------------------------------------------------------------
# Possessive adjectives of the pronominal declension (type 1): отцов,
# отцова, отцову; those in -ин take the modern variants too (маминого
# beside мамина, маминому beside мамину, мамином: mark Ф).  The feminine
# oblique forms in -ой have no row in the ending tables for pronouns, so
# they come as whole words.
# ---------------------------------------------------------------------------
мамин       мс-п   1a     marks=Ф
маминой     мс     0      marks=[       base=мамин    codes=erj;edj;etj;epj
папин       мс-п   1a     marks=Ф
папиной     мс     0      marks=[       base=папин    codes=erj;edj;etj;epj
бабушкин    мс-п   1a     marks=Ф
бабушкиной  мс     0      marks=[       base=бабушкин codes=erj;edj;etj;epj
отцов       мс-п   1a
отцовой     мс     0      marks=[       base=отцов    codes=erj;edj;etj;epj

# ---------------------------------------------------------------------------
# Suppletive and irregular comparatives (сравн.): base= is the adjective.
# A prefix по- is allowed on them (получше, побольше).
# ---------------------------------------------------------------------------
лучше       сравн. 0      base=хороший
хуже        сравн. 0      base=плохой
больше      сравн. 0      base=большой
меньше      сравн. 0      base=маленький
старше      сравн. 0      base=старый
моложе      сравн. 0      base=молодой
выше        сравн. 0      base=высокий
ниже        сравн. 0      base=низкий
шире        сравн. 0      base=широкий
уже         сравн. 0      base=узкий
дальше      сравн. 0      base=далёкий
ближе       сравн. 0      base=близкий
глубже      сравн. 0      base=глубокий
короче      сравн. 0      base=короткий
раньше      сравн. 0      base=ранний
позже       сравн. 0      base=поздний
проще       сравн. 0      base=простой
чаще        сравн. 0      base=частый
дешевле     сравн. 0      base=дешёвый
богаче      сравн. 0      base=богатый
чище        сравн. 0      base=чистый

# ===========================================================================
# PRONOUNS
# ===========================================================================

# ---------------------------------------------------------------------------
# Pronominal adjectives (мс-п) of the pronoun types: мой (6), наш (4),
# чей (6 with a fleeting vowel: чьего is a *z entry).
# ---------------------------------------------------------------------------
мой         мс-п   6b
твой        мс-п   6b
свой        мс-п   6b
наш         мс-п   4a
ваш         мс-п   4a
чей         мс-п   6*b
чей         мс-п   6*b    marks=z       stem=чь

# ---------------------------------------------------------------------------
# Personal, reflexive and interrogative pronouns as whole words (мс): the
# code lists give number, case and gender.  The forms of себя build the
# lemma себя.  кто/что take the prefixes ни- and кое-/кой-.
# ---------------------------------------------------------------------------
я           мс     0      marks=[       codes=ei
меня        мс     0      marks=[       base=я        codes=er;ew
мне         мс     0      marks=[       base=я        codes=ed;ep
мной        мс     0      marks=[       base=я        codes=et
мною        мс     0      marks=[       base=я        codes=et
ты          мс     0      marks=[       codes=ei
тебя        мс     0      marks=[       base=ты       codes=er;ew
тебе        мс     0      marks=[       base=ты       codes=ed;ep
тобой       мс     0      marks=[       base=ты       codes=et
тобою       мс     0      marks=[       base=ты       codes=et
он          мс     0      marks=[       codes=eim
его         мс     0      marks=[       base=он       codes=erm;ewm;ers;ews
него        мс     0      marks=[       base=он       codes=erm;ewm;ers;ews
ему         мс     0      marks=[       base=он       codes=edm;eds
нему        мс     0      marks=[       base=он       codes=edm;eds
им          мс     0      marks=[       base=он       codes=etm;ets
ним         мс     0      marks=[       base=он       codes=etm;ets
нём         мс     0      marks=[       base=он       codes=epm;eps
оно         мс     0      marks=[       codes=eis
она         мс     0      marks=[       codes=eij
её          мс     0      marks=[       base=она      codes=erj;ewj
неё         мс     0      marks=[       base=она      codes=erj;ewj
ей          мс     0      marks=[       base=она      codes=edj;etj
ней         мс     0      marks=[       base=она      codes=edj;etj;epj
ею          мс     0      marks=[       base=она      codes=etj
нею         мс     0      marks=[       base=она      codes=etj
мы          мс     0      marks=[       codes=mi
нас         мс     0      marks=[       base=мы       codes=mr;mw;mp
нам         мс     0      marks=[       base=мы       codes=md
нами        мс     0      marks=[       base=мы       codes=mt
вы          мс     0      marks=[       codes=mi
вас         мс     0      marks=[       base=вы       codes=mr;mw;mp
вам         мс     0      marks=[       base=вы       codes=md
вами        мс     0      marks=[       base=вы       codes=mt
они         мс     0      marks=[       codes=mi
их          мс     0      marks=[       base=они      codes=mr;mw
них         мс     0      marks=[       base=они      codes=mr;mw;mp
им          мс     0      marks=[       base=они      codes=md
ним         мс     0      marks=[       base=они      codes=md
ими         мс     0      marks=[       base=они      codes=mt
ними        мс     0      marks=[       base=они      codes=mt
себя        мс     0      marks=[       codes=er;ew
себе        мс     0      marks=[       codes=ed;ep
собой       мс     0      marks=[       codes=et
собою       мс     0      marks=[       codes=et
кто         мс     0      marks=[       codes=ei
кого        мс     0      marks=[       base=кто      codes=er;ew
кому        мс     0      marks=[       base=кто      codes=ed
кем         мс     0      marks=[       base=кто      codes=et
ком         мс     0      marks=[       base=кто      codes=ep
что         мс     0      marks=[       codes=ei;ew
чего        мс     0      marks=[       base=что      codes=er
чему        мс     0      marks=[       base=что      codes=ed
чем         мс     0      marks=[       base=что      codes=et;ep

# ---------------------------------------------------------------------------
# весь, этот, тот, сам: their own declension, as whole words.
# ---------------------------------------------------------------------------
весь        мс     0      marks=[       codes=eim;ewm
всего       мс     0      marks=[       base=весь     codes=erm;ers;ewm
всему       мс     0      marks=[       base=весь     codes=edm;eds
всем        мс     0      marks=[       base=весь     codes=etm;ets;epm;eps;md
вся         мс     0      marks=[       base=весь     codes=eij
всей        мс     0      marks=[       base=весь     codes=erj;edj;etj;epj
всю         мс     0      marks=[       base=весь     codes=ewj
всё         мс     0      marks=[       base=весь     codes=eis;ews;mi;mw
всех        мс     0      marks=[       base=весь     codes=mr;mw;mp
всеми       мс     0      marks=[       base=весь     codes=mt
# все "everyone" and the possessive его, её, их (unchanging) have their
# own lemmas beside the forms of весь and он.
все         мс     0      marks=[       codes=mi;mw
его         мс     0
её          мс     0
их          мс     0
этот        мс     0      marks=[       codes=eim;ewm
этого       мс     0      marks=[       base=этот     codes=erm;ers;ewm
этому       мс     0      marks=[       base=этот     codes=edm;eds
этим        мс     0      marks=[       base=этот     codes=etm;ets;md
этом        мс     0      marks=[       base=этот     codes=epm;eps
эта         мс     0      marks=[       base=этот     codes=eij
этой        мс     0      marks=[       base=этот     codes=erj;edj;etj;epj
эту         мс     0      marks=[       base=этот     codes=ewj
это         мс     0      marks=[       codes=eis;ews
это         мс     0      marks=[       base=этот     codes=eis;ews
эти         мс     0      marks=[       base=этот     codes=mi;mw
этих        мс     0      marks=[       base=этот     codes=mr;mw;mp
этими       мс     0      marks=[       base=этот     codes=mt
тот         мс     0      marks=[       codes=eim;ewm
того        мс     0      marks=[       base=тот      codes=erm;ers;ewm
тому        мс     0      marks=[       base=тот      codes=edm;eds
тем         мс     0      marks=[       base=тот      codes=etm;ets;md
том         мс     0      marks=[       base=тот      codes=epm;eps
та          мс     0      marks=[       base=тот      codes=eij
той         мс     0      marks=[       base=тот      codes=erj;edj;etj;epj
ту          мс     0      marks=[       base=тот      codes=ewj
то          мс     0      marks=[       codes=eis;ews
то          мс     0      marks=[       base=тот      codes=eis;ews
те          мс     0      marks=[       base=тот      codes=mi;mw
тех         мс     0      marks=[       base=тот      codes=mr;mw;mp
теми        мс     0      marks=[       base=тот      codes=mt
сам         мс     0      marks=[       codes=eim
самого      мс     0      marks=[       base=сам      codes=erm;ers;ewm
самому      мс     0      marks=[       base=сам      codes=edm;eds
самим       мс     0      marks=[       base=сам      codes=etm;ets;md
самом       мс     0      marks=[       base=сам      codes=epm;eps
сама        мс     0      marks=[       base=сам      codes=eij
самой       мс     0      marks=[       base=сам      codes=erj;edj;etj;epj
саму        мс     0      marks=[       base=сам      codes=ewj
само        мс     0      marks=[       base=сам      codes=eis
сами        мс     0      marks=[       base=сам      codes=mi
самих       мс     0      marks=[       base=сам      codes=mr;mw;mp
самими      мс     0      marks=[       base=сам      codes=mt

# ===========================================================================
# NUMERALS
# ===========================================================================

# ---------------------------------------------------------------------------
# Ordinals decline as adjectives (числ-п); третий has its own declension
# and один the pronominal one, so both come as whole words.
# ---------------------------------------------------------------------------
первый      числ-п 1a     marks=-&
второй      числ-п 1b     marks=-&
четвёртый   числ-п 1a     marks=-&
пятый       числ-п 1a     marks=-&
шестой      числ-п 1b     marks=-&
седьмой     числ-п 1b     marks=-&
восьмой     числ-п 1b     marks=-&
девятый     числ-п 1a     marks=-&
десятый     числ-п 1a     marks=-&
сотый       числ-п 1a     marks=-&
третий      числ-п 0      marks=[       codes=eim;ewm
третьего    числ-п 0      marks=[       base=третий   codes=erm;ers;ewm
третьему    числ-п 0      marks=[       base=третий   codes=edm;eds
третьим     числ-п 0      marks=[       base=третий   codes=etm;ets;md
третьем     числ-п 0      marks=[       base=третий   codes=epm;eps
третья      числ-п 0      marks=[       base=третий   codes=eij
третьей     числ-п 0      marks=[       base=третий   codes=erj;edj;etj;epj
третью      числ-п 0      marks=[       base=третий   codes=ewj
третье      числ-п 0      marks=[       base=третий   codes=eis;ews
третьи      числ-п 0      marks=[       base=третий   codes=mi;mw
третьих     числ-п 0      marks=[       base=третий   codes=mr;mw;mp
третьими    числ-п 0      marks=[       base=третий   codes=mt
один        числ.-п 0     marks=[       codes=eim;ewm
одного      числ.-п 0     marks=[       base=один     codes=erm;ers;ewm
одному      числ.-п 0     marks=[       base=один     codes=edm;eds
одним       числ.-п 0     marks=[       base=один     codes=etm;ets;md
одном       числ.-п 0     marks=[       base=один     codes=epm;eps
одна        числ.-п 0     marks=[       base=один     codes=eij
одной       числ.-п 0     marks=[       base=один     codes=erj;edj;etj;epj
одну        числ.-п 0     marks=[       base=один     codes=ewj
одно        числ.-п 0     marks=[       base=один     codes=eis;ews
одни        числ.-п 0     marks=[       base=один     codes=mi;mw
одних       числ.-п 0     marks=[       base=один     codes=mr;mw;mp
одними      числ.-п 0     marks=[       base=один     codes=mt

# ---------------------------------------------------------------------------
# Cardinals (числ.): whole words with the case codes of numerals.
# ---------------------------------------------------------------------------
два         числ.  0      marks=[       codes=mi;mw
две         числ.  0      marks=[       base=два      codes=mi;mw
двух        числ.  0      marks=[       base=два      codes=mr;mw;mp
двум        числ.  0      marks=[       base=два      codes=md
двумя       числ.  0      marks=[       base=два      codes=mt
три         числ.  0      marks=[       codes=mi;mw
трёх        числ.  0      marks=[       base=три      codes=mr;mw;mp
трём        числ.  0      marks=[       base=три      codes=md
тремя       числ.  0      marks=[       base=три      codes=mt
четыре      числ.  0      marks=[       codes=mi;mw
четырёх     числ.  0      marks=[       base=четыре   codes=mr;mw;mp
четырём     числ.  0      marks=[       base=четыре   codes=md
четырьмя    числ.  0      marks=[       base=четыре   codes=mt
пять        числ.  0      marks=[       codes=mi;mw
пяти        числ.  0      marks=[       base=пять     codes=mr;md;mp
пятью       числ.  0      marks=[       base=пять     codes=mt
шесть       числ.  0      marks=[       codes=mi;mw
шести       числ.  0      marks=[       base=шесть    codes=mr;md;mp
шестью      числ.  0      marks=[       base=шесть    codes=mt
семь        числ.  0      marks=[       codes=mi;mw
семи        числ.  0      marks=[       base=семь     codes=mr;md;mp
семью       числ.  0      marks=[       base=семь     codes=mt
восемь      числ.  0      marks=[       codes=mi;mw
восьми      числ.  0      marks=[       base=восемь   codes=mr;md;mp
восемью     числ.  0      marks=[       base=восемь   codes=mt
девять      числ.  0      marks=[       codes=mi;mw
девяти      числ.  0      marks=[       base=девять   codes=mr;md;mp
девятью     числ.  0      marks=[       base=девять   codes=mt
десять      числ.  0      marks=[       codes=mi;mw
десяти      числ.  0      marks=[       base=десять   codes=mr;md;mp
десятью     числ.  0      marks=[       base=десять   codes=mt
двадцать    числ.  0      marks=[       codes=mi;mw
двадцати    числ.  0      marks=[       base=двадцать codes=mr;md;mp
двадцатью   числ.  0      marks=[       base=двадцать codes=mt
тридцать    числ.  0      marks=[       codes=mi;mw
тридцати    числ.  0      marks=[       base=тридцать codes=mr;md;mp
тридцатью   числ.  0      marks=[       base=тридцать codes=mt
сорок       числ.  0      marks=[       codes=mi;mw
сорока      числ.  0      marks=[       base=сорок    codes=mr;md;mt;mp
пятьдесят   числ.  0      marks=[       codes=mi;mw
пятидесяти  числ.  0      marks=[       base=пятьдесят codes=mr;md;mp
сто         числ.  0      marks=[       codes=mi;mw
ста         числ.  0      marks=[       base=сто      codes=mr;md;mt;mp
несколько   числ.  0
сколько     числ.  0
столько     числ.  0
миллион     м      1a
миллиард    м      1a

# ===========================================================================
# VERBS
# The infinitive stem is the main entry (infinitive, past, most
# participles).  The present stem, when it differs, is a z entry (or w when
# the same stem serves both persons' alternates, y for the second one).
# Verbs in -ся get the mark С from their lemma.  row= names the prefixes a
# verb takes; a prefixed imperfective is read as perfective unless the entry
# is a bound stem with Ь.
# ===========================================================================

# ---------------------------------------------------------------------------
# Type 1 (читать): one stem for every form.
# ---------------------------------------------------------------------------
читать      нсв    1a     row=29
знать       нсв    1a     row=1
делать      нсв    1a     row=1
думать      нсв    1a     row=1
работать    нсв    1a     row=1
слушать     нсв    1a     row=1
играть      нсв    1a     row=1
гулять      нсв    1a     row=1
терять      нсв    1a     row=1
менять      нсв    1a     row=1
ломать      нсв    1a     row=1
мешать      нсв    1a     row=4
обедать     нсв    1a     row=4
ужинать     нсв    1a     row=4
завтракать  нсв    1a     row=4
желать      нсв    1a     row=4
пытаться    нсв    1a     row=4
стараться   нсв    1a     row=4
кушать      нсв    1a     row=33
болеть      нсв    1a     row=5
помогать    нсв    1a
отвечать    нсв    1a
спрашивать  нсв    1a
разговаривать нсв  1a
объяснять   нсв    1a
встречать   нсв    1a
изучать     нсв    1a
мечтать     нсв    1a
отдыхать    нсв    1a
продолжать  нсв    1a
ожидать     нсв    1a
сообщать    нсв    1a
улыбаться   нсв    1a
бросать     нсв    1a
покупать    нсв    1a
вспоминать  нсв    1a
успевать    нсв    1a
считать     нсв    1a
иметь       нсв    1a
определять  нсв    1a
обещать     св-нсв 1a     row=4
двигать     нсв    1a     row=1
двигать     нсв    6a     marks=zQ      row=1   stem=движ
плескать    нсв    1a     row=1
плескать    нсв    6c     marks=zS      row=1   stem=плещ

# Unprefixed verbs whose prefixed forms stay imperfective: the plain entry
# takes no prefix, the Ь entry takes them (prefix table 2).
решать      нсв    1a
решать      нсв    1a     marks=Ь       row=16
бывать      нсв    1a
бывать      нсв    1a     marks=Ь       row=9
падать      нсв    1a
падать      нсв    1a     marks=Ь       row=19
летать      нсв    1a
летать      нсв    1a     marks=Ь       row=6
бегать      нсв    1a
бегать      нсв    1a     marks=Ь       row=6
являться    нсв    1a
являть      нсв    1a     marks=Ь       row=12

# Bound imperfective stems, found only after a prefix (понимать = по +
# нимать, начинать = на + чинать, показывать, предлагать, представлять...).
нимать      нсв    1a     marks=Ь       row=1
чинать      нсв    1a     marks=Ь       row=5
лучать      нсв    1a     marks=Ь       row=4
казывать    нсв    1a     marks=Ь       row=2
сказывать   нсв    1a     marks=Ь       row=3
крывать     нсв    1a     marks=Ь       row=11
лагать      нсв    1a     marks=Ь       row=13
ставлять    нсв    1a     marks=Ь       row=14
ступать     нсв    1a     marks=Ь       row=15
бирать      нсв    1a     marks=Ь       row=17
# After a prefix ending in a consonant и- is written ы- (сыграть,
# разыграть): a bound perfective stem.
ыграть      св     1a     marks=Щ       row=40
езжать      нсв    1a     marks=Ь       row=18
мечать      нсв    1a     marks=Ь       row=20

# ---------------------------------------------------------------------------
# Type 2 (рисовать: рисую): the present stem -у-/-ю- is a z entry.
# танцевать: О gives the passive participle stem танцова- (станцованный).
# ---------------------------------------------------------------------------
рисовать    нсв    2a     row=1
рисовать    нсв    2a     marks=z       row=1   stem=рису
требовать   нсв    2a     row=1
требовать   нсв    2a     marks=z       row=1   stem=требу
чувствовать нсв    2a     row=1
чувствовать нсв    2a     marks=z       row=1   stem=чувству
советовать  нсв    2a     row=1
советовать  нсв    2a     marks=z       row=1   stem=совету
интересовать нсв   2a     row=1
интересовать нсв   2a     marks=z       row=1   stem=интересу
пользоваться нсв   2a     row=1
пользоваться нсв   2a     marks=z       row=1   stem=пользу
следовать  нсв    2a     row=1
следовать  нсв    2a     marks=z       row=1   stem=следу
действовать нсв    2a     row=1
действовать нсв    2a     marks=z       row=1   stem=действу
целовать    нсв    2a     row=1
целовать    нсв    2a     marks=z       row=1   stem=целу
фотографировать нсв 2a    row=1
фотографировать нсв 2a    marks=z       row=1   stem=фотографиру
голосовать  нсв    2a     row=1
голосовать  нсв    2a     marks=z       row=1   stem=голосу
рисковать   нсв    2a     row=1
рисковать   нсв    2a     marks=z       row=1   stem=риску
ночевать    нсв    2a     row=1
ночевать    нсв    2a     marks=z       row=1   stem=ночу
жевать      нсв    2b     row=1
жевать      нсв    2b     marks=z       row=1   stem=жу
воевать     нсв    2b     row=1
воевать     нсв    2b     marks=z       row=1   stem=вою
танцевать   нсв    2a     marks=О       row=1
танцевать   нсв    2a     marks=zО      row=1   stem=танцу
танцевать   нсв    2a     marks=yО      row=1   stem=танцова
существовать нсв   2a
существовать нсв   2a     marks=z       stem=существу
путешествовать нсв 2a
путешествовать нсв 2a     marks=z       stem=путешеству
участвовать нсв    2a
участвовать нсв    2a     marks=z       stem=участву
использовать св-нсв 2a
использовать св-нсв 2a    marks=z       stem=использу
организовать св-нсв 2a
организовать св-нсв 2a    marks=z       stem=организу
образовать  св-нсв 2a
образовать  св-нсв 2a     marks=z       stem=образу
рекомендовать св-нсв 2a
рекомендовать св-нсв 2a   marks=z       stem=рекоменду
исследовать св-нсв 2a
исследовать св-нсв 2a     marks=z       stem=исследу

# ---------------------------------------------------------------------------
# Type 3 (-нуть): крикну (z).  With ^ the past drops -ну- (исчез: y);
# 6 keeps -ну- in the past active participle and gerund (исчезнувший).
# ---------------------------------------------------------------------------
крикнуть    св     3a
крикнуть    св     3a     marks=z       stem=крикн
двинуть     св     3a     row=1
двинуть     св     3a     marks=z       row=1   stem=двин
толкнуть    св     3b     row=1
толкнуть    св     3b     marks=z       row=1   stem=толкн
вернуть     св     3c
вернуть     св     3c     marks=z       stem=верн
отдохнуть   св     3b
отдохнуть   св     3b     marks=z       stem=отдохн
заснуть     св     3b
заснуть     св     3b     marks=z       stem=засн
проснуться  св     3b
проснуться  св     3b     marks=z       stem=просн
улыбнуться  св     3b
улыбнуться  св     3b     marks=z       stem=улыбн
коснуться   св     3b
коснуться   св     3b     marks=z       stem=косн
взглянуть   св     3c
взглянуть   св     3c     marks=z       stem=взглян
тянуть      нсв    3c     row=1
тянуть      нсв    3c     marks=z       row=1   stem=тян
тонуть      нсв    3c     row=1
тонуть      нсв    3c     marks=z       row=1   stem=тон
исчезнуть   св     3a     marks=^6
исчезнуть   св     3a     marks=z^6     stem=исчезн
исчезнуть   св     3a     marks=y^6     stem=исчез
погибнуть   св     3a     marks=^
погибнуть   св     3a     marks=z^      stem=погибн
погибнуть   св     3a     marks=y^      stem=погиб
привыкнуть  св     3a     marks=^
привыкнуть  св     3a     marks=z^      stem=привыкн
привыкнуть  св     3a     marks=y^      stem=привык
мёрзнуть    нсв    3a     marks=^       row=1
мёрзнуть    нсв    3a     marks=z^      row=1   stem=мерзн
мёрзнуть    нсв    3a     marks=y^      row=1   stem=мерз

# ---------------------------------------------------------------------------
# Type 4 (-ить): люблю (z, the alternating consonant), любишь (y); w when
# no consonant alternates (говорю, говоришь).  S / Q tell how the
# alternate consonant reverts (прошу -> просить, посещу -> посетить);
# Ж adds the -жд- stem of the passive participle (x: рождённый).
# ---------------------------------------------------------------------------
говорить    нсв    4b     row=1
говорить    нсв    4b     marks=w       row=1   stem=говор
любить      нсв    4c     row=1
любить      нсв    4c     marks=z       row=1   stem=любл
любить      нсв    4c     marks=y       row=1   stem=люб
учить       нсв    4c     row=1
учить       нсв    4c     marks=w       row=1   stem=уч
просить     нсв    4c     row=1
просить     нсв    4c     marks=zS      row=1   stem=прош
просить     нсв    4c     marks=y       row=1   stem=прос
платить     нсв    4c     row=1
платить     нсв    4c     marks=z       row=1   stem=плач
платить     нсв    4c     marks=y       row=1   stem=плат
купить      св     4c     row=1
купить      св     4c     marks=z       row=1   stem=купл
купить      св     4c     marks=y       row=1   stem=куп
решить      св     4b     row=1
решить      св     4b     marks=w       row=1   stem=реш
ответить    св     4a
ответить    св     4a     marks=z       stem=отвеч
ответить    св     4a     marks=y       stem=ответ
встретить   св     4a
встретить   св     4a     marks=z       stem=встреч
встретить   св     4a     marks=y       stem=встрет
заметить    св     4a
заметить    св     4a     marks=z       stem=замеч
заметить    св     4a     marks=y       stem=замет
помнить     нсв    4a     row=30
помнить     нсв    4a     marks=w       row=30  stem=помн
готовить    нсв    4a     row=1
готовить    нсв    4a     marks=z       row=1   stem=готовл
готовить    нсв    4a     marks=y       row=1   stem=готов
ставить     нсв    4a     row=1
ставить     нсв    4a     marks=z       row=1   stem=ставл
ставить     нсв    4a     marks=y       row=1   stem=став
тратить     нсв    4a     row=1
тратить     нсв    4a     marks=z       row=1   stem=трач
тратить     нсв    4a     marks=y       row=1   stem=трат
строить     нсв    4a     row=1
строить     нсв    4a     marks=w       row=1   stem=стро
стоить      нсв    4a
стоить      нсв    4a     marks=w       stem=сто
бросить     св     4a     row=1
бросить     св     4a     marks=zS      row=1   stem=брош
бросить     св     4a     marks=y       row=1   stem=брос
позволить   св     4a
позволить   св     4a     marks=w       stem=позвол
кончить     св     4a     row=31
кончить     св     4a     marks=w       row=31  stem=конч
продолжить  св     4a
продолжить  св     4a     marks=w       stem=продолж
назначить   св     4a
назначить   св     4a     marks=w       stem=назнач
нравиться   нсв    4a     marks=C       row=4
нравиться   нсв    4a     marks=zC      row=4   stem=нравл
нравиться   нсв    4a     marks=yC      row=4   stem=нрав
# 3: imperative singular -и, plural -ьте (чисти, чистьте).
чистить     нсв    4a     marks=3       row=1
чистить     нсв    4a     marks=z3      row=1   stem=чищ
чистить     нсв    4a     marks=y3      row=1   stem=чист
курить      нсв    4c     row=1
курить      нсв    4c     marks=w       row=1   stem=кур
хвалить     нсв    4c     row=1
хвалить     нсв    4c     marks=w       row=1   stem=хвал
кормить     нсв    4c     row=1
кормить     нсв    4c     marks=z       row=1   stem=кормл
кормить     нсв    4c     marks=y       row=1   stem=корм
ловить      нсв    4c     row=1
ловить      нсв    4c     marks=z       row=1   stem=ловл
ловить      нсв    4c     marks=y       row=1   stem=лов
дарить      нсв    4c     row=1
дарить      нсв    4c     marks=w       row=1   stem=дар
варить      нсв    4c     row=1
варить      нсв    4c     marks=w       row=1   stem=вар
лечить      нсв    4c     row=1
лечить      нсв    4c     marks=w       row=1   stem=леч
делить      нсв    4c     row=1
делить      нсв    4c     marks=w       row=1   stem=дел
служить     нсв    4c     row=1
служить     нсв    4c     marks=w       row=1   stem=служ
дружить     нсв    4c     row=4
дружить     нсв    4c     marks=w       row=4   stem=друж
следить     нсв    4b     row=1
следить     нсв    4b     marks=z       row=1   stem=слеж
следить     нсв    4b     marks=y       row=1   stem=след
светить     нсв    4c     row=1
светить     нсв    4c     marks=z       row=1   stem=свеч
светить     нсв    4c     marks=y       row=1   stem=свет
шутить      нсв    4c     row=1
шутить      нсв    4c     marks=z       row=1   stem=шуч
шутить      нсв    4c     marks=y       row=1   stem=шут
пустить     св     4c     row=1
пустить     св     4c     marks=z       row=1   stem=пущ
пустить     св     4c     marks=y       row=1   stem=пуст
установить  св     4c
установить  св     4c     marks=z       stem=установл
установить  св     4c     marks=y       stem=установ
изменить    св     4c
изменить    св     4c     marks=w       stem=измен
жениться    св-нсв 4c
жениться    св-нсв 4c     marks=w       stem=жен
становиться нсв    4c
становиться нсв    4c     marks=z       stem=становл
становиться нсв    4c     marks=y       stem=станов
сердиться   нсв    4c     row=5
сердиться   нсв    4c     marks=z       row=5   stem=серж
сердиться   нсв    4c     marks=y       row=5   stem=серд
явить       св     4c     row=13
явить       св     4c     marks=z       row=13  stem=явл
явить       св     4c     marks=y       row=13  stem=яв
хранить     нсв    4b     row=1
хранить     нсв    4b     marks=w       row=1   stem=хран
звонить     нсв    4b     row=1
звонить     нсв    4b     marks=w       row=1   stem=звон
объяснить   св     4b
объяснить   св     4b     marks=w       stem=объясн
сохранить   св     4b
сохранить   св     4b     marks=w       stem=сохран
случиться   св     4b
случиться   св     4b     marks=w       stem=случ
извинить    св     4b
извинить    св     4b     marks=w       stem=извин
пригласить  св     4b
пригласить  св     4b     marks=zS      stem=приглаш
пригласить  св     4b     marks=y       stem=приглас
ложиться    нсв    4b
ложиться    нсв    4b     marks=w       stem=лож
садиться    нсв    4b
садиться    нсв    4b     marks=z       stem=саж
садиться    нсв    4b     marks=y       stem=сад
# -жд- in the passive participle (Ж): рождённый, побеждённый, убеждённый.
родить      св-нсв 4b     marks=Ж       row=1
родить      св-нсв 4b     marks=zЖ      row=1   stem=рож
родить      св-нсв 4b     marks=yЖ      row=1   stem=род
родить      св-нсв 4b     marks=xЖ      row=1   stem=рожд
победить    св     4b     marks=Ж
победить    св     4b     marks=zЖ      stem=побеж
победить    св     4b     marks=yЖ      stem=побед
победить    св     4b     marks=xЖ      stem=побежд
наградить   св     4b     marks=Ж
наградить   св     4b     marks=zЖ      stem=награж
наградить   св     4b     marks=yЖ      stem=наград
наградить   св     4b     marks=xЖ      stem=награжд
освободить  св     4b     marks=Ж
освободить  св     4b     marks=zЖ      stem=освобож
освободить  св     4b     marks=yЖ      stem=освобод
освободить  св     4b     marks=xЖ      stem=освобожд
убедить     св     4b     marks=Ж
убедить     св     4b     marks=zЖ      stem=убеж
убедить     св     4b     marks=yЖ      stem=убед
убедить     св     4b     marks=xЖ      stem=убежд
# т -> щ (Q): посещу, защищу, обращу.
посетить    св     4b     marks=Q
посетить    св     4b     marks=zQ      stem=посещ
посетить    св     4b     marks=yQ      stem=посет
защитить    св     4b     marks=Q
защитить    св     4b     marks=zQ      stem=защищ
защитить    св     4b     marks=yQ      stem=защит
обратить    св     4b     marks=Q
обратить    св     4b     marks=zQ      stem=обращ
обратить    св     4b     marks=yQ      stem=обрат
превратить  св     4b     marks=Q
превратить  св     4b     marks=zQ      stem=превращ
превратить  св     4b     marks=yQ      stem=преврат
возвратить  св     4b     marks=Q
возвратить  св     4b     marks=zQ      stem=возвращ
возвратить  св     4b     marks=yQ      stem=возврат
# ходить, носить, водить, возить: the plain entries take no prefix; the Ь
# entries give the prefixed imperfectives (приходить, уносить, ...).
ходить      нсв    4c
ходить      нсв    4c     marks=z       stem=хож
ходить      нсв    4c     marks=y       stem=ход
ходить      нсв    4c     marks=Ь       row=6
ходить      нсв    4c     marks=zЬ      row=6   stem=хож
ходить      нсв    4c     marks=yЬ      row=6   stem=ход
носить      нсв    4c
носить      нсв    4c     marks=zS      stem=нош
носить      нсв    4c     marks=y       stem=нос
носить      нсв    4c     marks=Ь       row=6
носить      нсв    4c     marks=zSЬ     row=6   stem=нош
носить      нсв    4c     marks=yЬ      row=6   stem=нос
водить      нсв    4c
водить      нсв    4c     marks=z       stem=вож
водить      нсв    4c     marks=y       stem=вод
водить      нсв    4c     marks=Ь       row=6
водить      нсв    4c     marks=zЬ      row=6   stem=вож
водить      нсв    4c     marks=yЬ      row=6   stem=вод
возить      нсв    4c
возить      нсв    4c     marks=zS      stem=вож
возить      нсв    4c     marks=y       stem=воз
возить      нсв    4c     marks=Ь       row=6
возить      нсв    4c     marks=zSЬ     row=6   stem=вож
возить      нсв    4c     marks=yЬ      row=6   stem=воз
# Bound perfective stems (Щ): получить = по + лучить, положить,
# предложить, сложить ...; the prefix makes them perfective.
лучить      св     4c     marks=Щ       row=10
лучить      св     4c     marks=wЩ      row=10  stem=луч
ложить      св     4c     marks=Щ       row=7
ложить      св     4c     marks=wЩ      row=7   stem=лож

# ---------------------------------------------------------------------------
# Type 5 (-еть, -ать after hissing, -ять): смотрю, смотришь (w);
# вижу (z), видишь (y).  А / Я: the infinitive stem ends in -а / -я
# (слышать, стоять); on видеть's main entry А keeps the infinitive stem in
# the passive participle (увиденный).
# ---------------------------------------------------------------------------
смотреть    нсв    5c     row=1
смотреть    нсв    5c     marks=w       row=1   stem=смотр
видеть      нсв    5a     marks=А       row=1
видеть      нсв    5a     marks=z       row=1   stem=виж
видеть      нсв    5a     marks=y       row=1   stem=вид
обидеть     св     5a
обидеть     св     5a     marks=z       stem=обиж
обидеть     св     5a     marks=y       stem=обид
ненавидеть  нсв    5a
ненавидеть  нсв    5a     marks=z       stem=ненавиж
ненавидеть  нсв    5a     marks=y       stem=ненавид
зависеть    нсв    5a
зависеть    нсв    5a     marks=zS      stem=завиш
зависеть    нсв    5a     marks=y       stem=завис
сидеть      нсв    5b     row=1
сидеть      нсв    5b     marks=z       row=1   stem=сиж
сидеть      нсв    5b     marks=y       row=1   stem=сид
лететь      нсв    5b     marks=?       row=1
лететь      нсв    5b     marks=z?      row=1   stem=леч
лететь      нсв    5b     marks=y?      row=1   stem=лет
висеть      нсв    5b     row=1
висеть      нсв    5b     marks=zS      row=1   stem=виш
висеть      нсв    5b     marks=y       row=1   stem=вис
глядеть     нсв    5b     row=1
глядеть     нсв    5b     marks=z       row=1   stem=гляж
глядеть     нсв    5b     marks=y       row=1   stem=гляд
шуметь      нсв    5b     row=1
шуметь      нсв    5b     marks=z       row=1   stem=шумл
шуметь      нсв    5b     marks=y       row=1   stem=шум
гореть      нсв    5b     row=1
гореть      нсв    5b     marks=w       row=1   stem=гор
болеть      нсв    5b
болеть      нсв    5b     marks=w       stem=бол
терпеть     нсв    5c     row=1
терпеть     нсв    5c     marks=z       row=1   stem=терпл
терпеть     нсв    5c     marks=y       row=1   stem=терп
слышать     нсв    5a     marks=А       row=1
слышать     нсв    5a     marks=wА      row=1   stem=слыш
держать     нсв    5c     marks=А       row=1
держать     нсв    5c     marks=wА      row=1   stem=держ
лежать      нсв    5b     marks=А       row=39
лежать      нсв    5b     marks=wА      row=39  stem=леж
молчать     нсв    5b     marks=А       row=1
молчать     нсв    5b     marks=wА      row=1   stem=молч
кричать     нсв    5b     marks=А       row=1
кричать     нсв    5b     marks=wА      row=1   stem=крич
звучать     нсв    5b     marks=А       row=1
звучать     нсв    5b     marks=wА      row=1   stem=звуч
стучать     нсв    5b     marks=А       row=1
стучать     нсв    5b     marks=wА      row=1   stem=стуч
дышать      нсв    5c     marks=А       row=1
дышать      нсв    5c     marks=wА      row=1   stem=дыш
спать       нсв    5b     marks=А       row=1
спать       нсв    5b     marks=zА      row=1   stem=спл
спать       нсв    5b     marks=yА      row=1   stem=сп
стоять      нсв    5b     marks=Я       row=1
стоять      нсв    5b     marks=wЯ      row=1   stem=сто
бояться     нсв    5b     marks=ЯC      row=4
бояться     нсв    5b     marks=wЯC     row=4   stem=бо
# хотеть: хочу (z), хотим (y); хочешь, хочет come whole.
хотеть      нсв    5c     row=5
хотеть      нсв    5c     marks=z       row=5   stem=хоч
хотеть      нсв    5c     marks=y       row=5   stem=хот
хочешь      нсв    0      marks=[       row=5   base=хоте     codes=ine2
хочет       нсв    0      marks=[       row=5   base=хоте     codes=ine3
# гнать: гоню, гонишь (w); the lemma of the гон- stem comes from the delta
# dictionary.  With * the alternating prefixes take -о- before гн-
# (разогнать, согнать) and lose it before гон- (разгоню); из- does not
# alternate, so it goes with the plain pair.
гнать       нсв    5c     marks=*А      row=18
гнать       нсв    5c     marks=w@*А    row=18  stem=гон
гнать       нсв    5c     marks=А       row=16
гнать       нсв    5c     marks=w@А     row=16  stem=гон
# бежать: бежишь (w), бегу, бегут, беги (type 8 stem бег-, lemma by delta;
# 5: no past tense from it).
бежать      нсв    5b     marks=А       row=1
бежать      нсв    5b     marks=wА      row=1   stem=беж
бежать      нсв    8b     marks=z@5     row=1   stem=бег

# ---------------------------------------------------------------------------
# Type 6 (писать: пишу): the present stem with its alternating consonant
# is z; S / Q say how it reverts (ш -> с, ж -> з, щ -> ск, ч -> к;
# щ -> т, ж -> г).  Vowel stems (сею, смеюсь) have nothing to revert.
# ---------------------------------------------------------------------------
писать      нсв    6c     row=1
писать      нсв    6c     marks=zS      row=1   stem=пиш
сказать     св     6c     row=9
сказать     св     6c     marks=zS      row=9   stem=скаж
казать      св     6c     marks=Щ       row=8
казать      св     6c     marks=zSЩ     row=8   stem=каж
казаться    нсв    6c
казаться    нсв    6c     marks=zS      stem=каж
искать      нсв    6c     row=1
искать      нсв    6c     marks=zS      row=1   stem=ищ
вязать      нсв    6c     row=1
вязать      нсв    6c     marks=zS      row=1   stem=вяж
скакать     нсв    6c     row=1
скакать     нсв    6c     marks=zS      row=1   stem=скач
плакать     нсв    6a     row=1
плакать     нсв    6a     marks=zS      row=1   stem=плач
резать      нсв    6a     row=1
резать      нсв    6a     marks=zS      row=1   stem=реж
прятать     нсв    6a     row=1
прятать     нсв    6a     marks=z       row=1   stem=пряч
шептать     нсв    6c     row=1
шептать     нсв    6c     marks=z       row=1   stem=шепч
хохотать    нсв    6c     row=1
хохотать    нсв    6c     marks=z       row=1   stem=хохоч
махать      нсв    6c     row=1
махать      нсв    6c     marks=z       row=1   stem=маш
сыпать      нсв    6a     row=1
сыпать      нсв    6a     marks=z       row=1   stem=сыпл
колебаться  нсв    6a
колебаться  нсв    6a     marks=z       stem=колебл
трепетать   нсв    6c     marks=Q
трепетать   нсв    6c     marks=zQ      stem=трепещ
смеяться    нсв    6b     row=1
смеяться    нсв    6b     marks=z       row=1   stem=сме
надеяться   нсв    6a
надеяться   нсв    6a     marks=z       stem=наде
сеять       нсв    6a     row=1
сеять       нсв    6a     marks=z       row=1   stem=се
таять       нсв    6a     row=37
таять       нсв    6a     marks=z       row=37  stem=та
лаять       нсв    6a
лаять       нсв    6a     marks=z       stem=ла
# ^ (a consonant stem without alternation): the personal endings and the
# participle take -у- (жду, ждут, ждущий; рву).
ждать       нсв    6b     marks=^       row=19
ждать       нсв    6b     marks=z^      row=19  stem=жд
рвать       нсв    6b     marks=^       row=1
рвать       нсв    6b     marks=z^      row=1   stem=рв

# ---------------------------------------------------------------------------
# Type 7 (-сти, -зти, -сть): the remark names the consonant hidden by -с-
# of the infinitive (вести: вед-; T/C/Q/Z stand for т/с/б/к); И: the
# infinitive ends in -ти; 9: the perfective past gerund ends in -я
# (приведя, принеся).  Present stem z, past stem y.
# ---------------------------------------------------------------------------
вести       нсв    7b     marks=И9      row=1   remark=(+д+)
вести       нсв    7b     marks=zИ9     row=1   remark=(+д+)  stem=вед
вести       нсв    7b     marks=yИ9     row=1   remark=(+д+)  stem=ве
нести       нсв    7b     marks=И9      row=1   remark=(+C+)
везти       нсв    7b     marks=И9      row=1
ползти      нсв    7b     marks=И       row=1
мести       нсв    7b     marks=И       row=1   remark=(+T+)
мести       нсв    7b     marks=zИ      row=1   remark=(+T+)  stem=мет
мести       нсв    7b     marks=yИ      row=1   remark=(+T+)  stem=ме
цвести      нсв    7b     marks=И       row=1   remark=(+T+)
цвести      нсв    7b     marks=zИ      row=1   remark=(+T+)  stem=цвет
цвести      нсв    7b     marks=yИ      row=1   remark=(+T+)  stem=цве
грести      нсв    7b     marks=И       row=1   remark=(+Q+)
грести      нсв    7b     marks=zИ      row=1   remark=(+Q+)  stem=греб
лезть       нсв    7a     row=1
класть      нсв    7a     remark=(+д+)
класть      нсв    7a     marks=z       remark=(+д+)  stem=клад
класть      нсв    7a     marks=y       remark=(+д+)  stem=кла
красть      нсв    7a     row=1   remark=(+д+)
красть      нсв    7a     marks=z       row=1   remark=(+д+)  stem=крад
красть      нсв    7a     marks=y       row=1   remark=(+д+)  stem=кра
пасть       св     7a     row=34  remark=(+д+)
пасть       св     7a     marks=z       row=34  remark=(+д+)  stem=пад
пасть       св     7a     marks=y       row=34  remark=(+д+)  stem=па
# расти: past рос-, its lemma from the delta dictionary.
расти       нсв    7b     marks=И       row=1
расти       нсв    7b     marks=zИ      row=1   stem=раст
расти       нсв    7b     marks=y@И     row=1   stem=рос
# сесть: сел (y), сяду (the stem сяд-, lemma by delta).
сесть       св     7a     row=27  remark=(+д+)
сесть       св     7a     marks=y       row=27  remark=(+д+)  stem=се
сесть       св     7a     marks=z@      row=27  stem=сяд
# есть: ел (y); the present forms come whole.
есть        нсв    7a     row=20  remark=(+д+)
есть        нсв    7a     marks=y       row=20  remark=(+д+)  stem=е
ем          нсв    0      marks=[       row=20  base=ес       codes=ine1
ешь         нсв    0      marks=[       row=20  base=ес       codes=ine2;pe2
ест         нсв    0      marks=[       row=20  base=ес       codes=ine3
едим        нсв    0      marks=[       row=20  base=ес       codes=inm1
едите       нсв    0      marks=[       row=20  base=ес       codes=inm2
едят        нсв    0      marks=[       row=20  base=ес       codes=inm3
ешьте       нсв    0      marks=[       row=20  base=ес       codes=pm2

# ---------------------------------------------------------------------------
# идти / шёл, in the manner of the dictionary notes: ид- (иду, иди, идя,
# идущий, идти); ш- and шед- (y, @, 5: шла, шло, шли, шедший, with no
# masculine past of their own); шёл whole (Ъ: its lemma comes only from
# the delta dictionary).  The prefixed verbs use the bound stems йд- (пойду,
# выйду; Щ) and д- (приду), and йти whole (прийти, пойти).  The delta
# dictionary gives the lemma: йти for a prefixed (perfective) reading first,
# идти for the plain one second, so шёл -> идти and пришёл -> прийти.
# ---------------------------------------------------------------------------
идти        нсв    7b     marks=И
идти        нсв    7b     marks=y@5     row=2   stem=ш
идти        нсв    7b     marks=y@5     row=2   stem=шед
шёл         нсв    0      marks=[Ъ      row=2   base=ш        codes=ipem
йти         св     7b     marks=z@Щ     row=28  stem=йд
йти         св     7b     marks=z@Щ     row=3   stem=д
йти         св     0      marks=[       row=2   base=йд       codes=zi
@delta ш    св  0 base=йти  codes=zi
@delta ш    нсв 0 base=идти codes=zi
@delta шед  св  0 base=йти  codes=zi
@delta шед  нсв 0 base=идти codes=zi
@delta шед  нсв 0 base=шла  codes=ipej;ipes;ipm
@delta йд   св  0 base=йти  codes=zi
@delta д    св  0 base=йти  codes=zi

# ехать: ехал; еду (the stem ед-, lemma by delta; ? no passive participle,
# so that съеденный is not read as съехать); езжай whole.
ехать       нсв    1a     row=6
ехать       нсв    7a     marks=z@?     row=6   stem=ед
езжай       нсв    0      marks=[       row=6   base=еха      codes=pe2
езжайте     нсв    0      marks=[       row=6   base=еха      codes=pm2

# Present stems outside the notation (зову, беру), lemma by delta.
звать       нсв    1b     row=35
звать       нсв    7b     marks=z@      row=36  stem=зов
# брать: with * the alternating prefixes take -о- before бр- (разобрать,
# собрать) and drop it before бер- (разберу); собрать keeps со- in соберу
# and избрать never alternates: those prefixes go with the plain entries.
брать       нсв    1b     marks=*       row=14
брать       нсв    1b     row=16
брать       нсв    7b     marks=z@*     row=15  stem=бер
брать       нсв    7b     marks=z@      row=17  stem=бер

# ---------------------------------------------------------------------------
# Type 8 (-чь): пеку, пекут, пёк (z), печёшь (y); the remark names the
# velar (+к+, +г+, S = г, Z = к).  лечь: лягу, ляжешь (stems outside the
# notation, lemma by delta); ляг, лягте whole.
# ---------------------------------------------------------------------------
печь        нсв    8b     row=1   remark=(+к+)
печь        нсв    8b     marks=z       row=1   remark=(+к+)  stem=пек
печь        нсв    8b     marks=y       row=1   remark=(+к+)  stem=печ
мочь        нсв    8c     row=23  remark=(+г+)
мочь        нсв    8c     marks=z       row=23  remark=(+г+)  stem=мог
мочь        нсв    8c     marks=y       row=23  remark=(+г+)  stem=мож
беречь      нсв    8b     row=1   remark=(+S+)
беречь      нсв    8b     marks=z       row=1   remark=(+S+)  stem=берег
беречь      нсв    8b     marks=y       row=1   remark=(+S+)  stem=береж
течь        нсв    8b     row=1   remark=(+Z+)
течь        нсв    8b     marks=z       row=1   remark=(+Z+)  stem=тек
течь        нсв    8b     marks=y       row=1   remark=(+Z+)  stem=теч
стричь      нсв    8b     row=1   remark=(+г+)
стричь      нсв    8b     marks=z       row=1   remark=(+г+)  stem=стриг
стричь      нсв    8b     marks=y       row=1   remark=(+г+)  stem=стриж
влечь       нсв    8b     row=32  remark=(+к+)
влечь       нсв    8b     marks=z       row=32  remark=(+к+)  stem=влек
влечь       нсв    8b     marks=y       row=32  remark=(+к+)  stem=влеч
лечь        св     8a     row=26  remark=(+г+)
лечь        св     8a     marks=z       row=26  remark=(+г+)  stem=лег
лечь        св     8a     marks=z@5     row=26  stem=ляг
лечь        св     8a     marks=y@      row=26  stem=ляж
ляг         св     0      marks=[       row=26  base=ляг      codes=pe2
лягте       св     0      marks=[       row=26  base=ляг      codes=pm2

# ---------------------------------------------------------------------------
# Types 9-12: тереть (тру z, тёр y), колоть (колю z), пить (пью z, пей y;
# * for the alternating prefixes: разопью, распить), мыть (мою z).
# ---------------------------------------------------------------------------
тереть      нсв    9b     row=1
тереть      нсв    9b     marks=z       row=1   stem=тр
тереть      нсв    9b     marks=y       row=1   stem=тер
умереть     св     9b
умереть     св     9b     marks=z       stem=умр
умереть     св     9b     marks=y       stem=умер
колоть      нсв    10c    row=1
колоть      нсв    10c    marks=z       row=1   stem=кол
бороться    нсв    10c    row=4
бороться    нсв    10c    marks=z       row=4   stem=бор
пить        нсв    11b    marks=*       row=1
пить        нсв    11b    marks=z*      row=1   stem=пь
пить        нсв    11b    marks=y*      row=1   stem=пе
бить        нсв    11b    marks=*       row=1
бить        нсв    11b    marks=z*      row=1   stem=бь
бить        нсв    11b    marks=y*      row=1   stem=бе
лить        нсв    11b    marks=*       row=1
лить        нсв    11b    marks=z*      row=1   stem=ль
лить        нсв    11b    marks=y*      row=1   stem=ле
шить        нсв    11b    marks=*       row=1
шить        нсв    11b    marks=z*      row=1   stem=шь
шить        нсв    11b    marks=y*      row=1   stem=ше
мыть        нсв    12a    row=1
мыть        нсв    12a    marks=z       row=1   stem=мо
крыть       нсв    12a    row=1
крыть       нсв    12a    marks=z       row=1   stem=кро
рыть        нсв    12a    row=1
рыть        нсв    12a    marks=z       row=1   stem=ро
дуть        нсв    12a    row=1
# петь: пою (the stem по-, lemma by delta); the imperative пей belongs to
# пить, so петь's own пей is refused through the delta dictionary.
петь        нсв    12b    marks=@       row=25
петь        нсв    12b    marks=z@      row=25  stem=по

# ---------------------------------------------------------------------------
# Type 13 (давать: даю z); the bound stems -ставать, -знавать.
# ---------------------------------------------------------------------------
давать      нсв    13b
давать      нсв    13b    marks=z       stem=да
давать      нсв    13b    marks=Ь       row=7
давать      нсв    13b    marks=zЬ      row=7   stem=да
ставать     нсв    13b    marks=Ь       row=8
ставать     нсв    13b    marks=zЬ      row=8   stem=ста
знавать     нсв    13b    marks=Ь       row=10
знавать     нсв    13b    marks=zЬ      row=10  stem=зна
преподавать нсв    13b
преподавать нсв    13b    marks=z       stem=препода

# ---------------------------------------------------------------------------
# Type 14 (-нять, -чать): пойму, приму, сниму, займу, начну (z).
# взять: возьму (stem outside the notation, lemma by delta).
# ---------------------------------------------------------------------------
понять      св     14c
понять      св     14c    marks=z       stem=пойм
принять     св     14c
принять     св     14c    marks=z       stem=прим
снять       св     14b
снять       св     14b    marks=z       stem=сним
занять      св     14c
занять      св     14c    marks=z       stem=займ
поднять     св     14c
поднять     св     14c    marks=z       stem=подним
обнять      св     14c
обнять      св     14c    marks=z       stem=обним
отнять      св     14c
отнять      св     14c    marks=z       stem=отним
нанять      св     14c
нанять      св     14c    marks=z       stem=найм
начать      св     14b/c''
начать      св     14b/c'' marks=z      stem=начн
жать        нсв    14b    row=1
жать        нсв    14b    marks=z       row=1   stem=жн
взять       св     14b/c
взять       св     14b/c  marks=z@      stem=возьм

# ---------------------------------------------------------------------------
# Types 15-16: стать (стану z; остаться, перестать ...), деть (одеть,
# надеть), жить (живу z), плыть.
# ---------------------------------------------------------------------------
стать       св     15a    row=11
стать       св     15a    marks=z       row=11  stem=стан
деть        св     15a    row=12
деть        св     15a    marks=z       row=12  stem=ден
застрять    св     15a
застрять    св     15a    marks=z       stem=застрян
жить        нсв    16b/c  row=24
жить        нсв    16b/c  marks=z       row=24  stem=жив
плыть       нсв    16b/c  row=1
плыть       нсв    16b/c  marks=z       row=1   stem=плыв

# ---------------------------------------------------------------------------
# быть: был (быть), буду (the stem буд-, lemma by delta), есть, суть,
# будучи whole.  дать: type 13 keeps the infinitive stem in the past, the
# imperative and the passive participle (дал, дай, данный) and gives no
# present of its own (даю, дающий belong to давать); дам, дашь ... come
# whole.  создать, создавать: со- does not stand before -зд-.
# ---------------------------------------------------------------------------
быть        нсв    1a     row=22
быть        нсв    3a     marks=z@      row=22  stem=буд
есть        нсв    0      marks=[       base=бы       codes=ine3
суть        нсв    0      marks=[       base=бы       codes=inm3
будучи      нсв    0      marks=[       base=бы       codes=zdn
дать        св     13b    row=21
дам         св     0      marks=[       row=21  base=да       codes=ine1
дашь        св     0      marks=[       row=21  base=да       codes=ine2
даст        св     0      marks=[       row=21  base=да       codes=ine3
дадим       св     0      marks=[       row=21  base=да       codes=inm1
дадите      св     0      marks=[       row=21  base=да       codes=inm2
дадут       св     0      marks=[       row=21  base=да       codes=inm3
создать     св     13b    row=38
создам      св     0      marks=[       row=38  base=созда    codes=ine1
создашь     св     0      marks=[       row=38  base=созда    codes=ine2
создаст     св     0      marks=[       row=38  base=созда    codes=ine3
создадим    св     0      marks=[       row=38  base=созда    codes=inm1
создадите   св     0      marks=[       row=38  base=созда    codes=inm2
создадут    св     0      marks=[       row=38  base=созда    codes=inm3
создавать   нсв    13b
создавать   нсв    13b    marks=z       stem=созда

# Delta entries: the lemma of the stems outside the notation (code zi), and
# the forms a stem must not give (the base is the form that is used
# instead).
@delta буд   нсв 0 base=быть   codes=zi
@delta ед    нсв 0 base=ехать  codes=zi
@delta зов   нсв 0 base=звать  codes=zi
@delta бер   нсв 0 base=брать  codes=zi
@delta гон   нсв 0 base=гнать  codes=zi
@delta бег   нсв 0 base=бежать codes=zi
@delta бег   нсв 0 base=бежала codes=ipej;ipes;ipm
@delta рос   нсв 0 base=расти  codes=zi
@delta по    нсв 0 base=петь   codes=zi
@delta сяд   св  0 base=сесть  codes=zi
@delta ляг   св  0 base=лечь   codes=zi
@delta ляг   св  0 base=легла  codes=ipej;ipes;ipm
@delta ляж   св  0 base=лечь   codes=zi
@delta возьм св  0 base=взять  codes=zi
@delta пе    нсв 0 base=пой    codes=pe2;pm2

# ===========================================================================
# CLOSED CLASSES AND ADVERBS: whole words (index 0).
# ===========================================================================

# ---------------------------------------------------------------------------
# Prepositions (предл.).
# ---------------------------------------------------------------------------
в           предл. 0
во          предл. 0
на          предл. 0
с           предл. 0
со          предл. 0
к           предл. 0
ко          предл. 0
о           предл. 0
об          предл. 0
обо         предл. 0
от          предл. 0
ото         предл. 0
до          предл. 0
из          предл. 0
изо         предл. 0
за          предл. 0
по          предл. 0
под         предл. 0
подо        предл. 0
над         предл. 0
надо        предл. 0
перед       предл. 0
передо      предл. 0
при         предл. 0
про         предл. 0
через       предл. 0
для         предл. 0
без         предл. 0
безо        предл. 0
у           предл. 0
между       предл. 0
около       предл. 0
после       предл. 0
кроме       предл. 0
среди       предл. 0
вокруг      предл. 0
против      предл. 0
сквозь      предл. 0
ради        предл. 0
вместо      предл. 0
возле       предл. 0
мимо        предл. 0
вдоль       предл. 0
внутри      предл. 0
благодаря   предл. 0
согласно    предл. 0
насчёт      предл. 0
вроде       предл. 0
из-за       предл. 0
из-под      предл. 0
несмотря    предл. 0

# ---------------------------------------------------------------------------
# Conjunctions (союз).
# ---------------------------------------------------------------------------
и           союз   0
а           союз   0
но          союз   0
или         союз   0
либо        союз   0
что         союз   0
чтобы       союз   0
чтоб        союз   0
как         союз   0
если        союз   0
когда       союз   0
потому      союз   0
так         союз   0
также       союз   0
хотя        союз   0
зато        союз   0
однако      союз   0
ибо         союз   0
пока        союз   0
будто       союз   0
словно      союз   0
чем         союз   0
едва        союз   0
раз         союз   0
да          союз   0
то          союз   0
ни          союз   0
причём      союз   0
поскольку   союз   0
ли          союз   0

# ---------------------------------------------------------------------------
# Particles (част.).
# ---------------------------------------------------------------------------
не          част.  0
ни          част.  0
бы          част.  0
б           част.  0
же          част.  0
ж           част.  0
ли          част.  0
ль          част.  0
да          част.  0
нет         част.  0
вот         част.  0
вон         част.  0
только      част.  0
даже        част.  0
ведь        част.  0
лишь        част.  0
разве       част.  0
неужели     част.  0
пусть       част.  0
пускай      част.  0
именно      част.  0
это         част.  0
ну          част.  0
спасибо     част.  0
пожалуйста  част.  0
вряд        фраз.  0

# ---------------------------------------------------------------------------
# Interjections (межд.).
# ---------------------------------------------------------------------------
ах          межд.  0
ох          межд.  0
ой          межд.  0
эх          межд.  0
ура         межд.  0
увы         межд.  0
алло        межд.  0
эй          межд.  0
ага         межд.  0
ого         межд.  0
фу          межд.  0
ну          межд.  0
привет      межд.  0
пока        межд.  0
здравствуйте межд. 0
здравствуй  межд.  0

# ---------------------------------------------------------------------------
# Parenthetical words (вводн.).
# ---------------------------------------------------------------------------
конечно     вводн. 0
наверное    вводн. 0
вероятно    вводн. 0
пожалуй     вводн. 0
разумеется  вводн. 0
во-первых   вводн. 0
во-вторых   вводн. 0
в-третьих   вводн. 0
итак        вводн. 0
например    вводн. 0
впрочем     вводн. 0
видимо      вводн. 0
по-моему    вводн. 0
следовательно вводн. 0
кажется     вводн. 0
значит      вводн. 0
наконец     вводн. 0

# ---------------------------------------------------------------------------
# Predicatives (предик.).
# ---------------------------------------------------------------------------
можно       предик. 0
нельзя      предик. 0
надо        предик. 0
нужно       предик. 0
пора        предик. 0
жаль        предик. 0
лень        предик. 0
некогда     предик. 0
нечего      предик. 0
некого      предик. 0
стыдно      предик. 0
холодно     предик. 0
тепло       предик. 0

# ---------------------------------------------------------------------------
# Words used only in set phrases (фраз.): вряд ли, ни зги, бить баклуши.
# ---------------------------------------------------------------------------
зги         фраз.  0
баклуши     фраз.  0

# ---------------------------------------------------------------------------
# Adverbs (н).  Adverbs in -о that coincide with a short neuter adjective
# are listed too: the adjective entry only gives the short form.  A prefix
# не- is allowed on adverbs (недалеко, неплохо).
# ---------------------------------------------------------------------------
вдруг       н      0
очень       н      0
здесь       н      0
там         н      0
тут         н      0
где         н      0
куда        н      0
откуда      н      0
туда        н      0
сюда        н      0
оттуда      н      0
отсюда      н      0
когда       н      0
тогда       н      0
всегда      н      0
никогда     н      0
иногда      н      0
сейчас      н      0
теперь      н      0
потом       н      0
затем       н      0
уже         н      0
ещё         н      0
скоро       н      0
давно       н      0
недавно     н      0
сегодня     н      0
вчера       н      0
завтра      н      0
утром       н      0
днём        н      0
вечером     н      0
ночью       н      0
летом       н      0
зимой       н      0
весной      н      0
осенью      н      0
много       н      0
мало        н      0
немного     н      0
совсем      н      0
почти       н      0
опять       н      0
снова       н      0
сразу       н      0
вместе      н      0
тоже        н      0
так         н      0
как         н      0
почему      н      0
зачем       н      0
поэтому     н      0
слишком     н      0
особенно    н      0
вообще      н      0
обычно      н      0
хорошо      н      0
плохо       н      0
быстро      н      0
медленно    н      0
долго       н      0
часто       н      0
редко       н      0
громко      н      0
тихо        н      0
легко       н      0
трудно      н      0
просто      н      0
интересно   н      0
далеко      н      0
близко      н      0
высоко      н      0
низко       н      0
рано        н      0
поздно      н      0
вперёд      н      0
назад       н      0
наверх      н      0
вниз        н      0
вверх       н      0
более       н      0
менее       н      0
ранее       н      0
внизу       н      0
наверху     н      0
дома        н      0
домой       н      0
везде       н      0
нигде       н      0
никуда      н      0
сначала     н      0
впервые     н      0
навсегда    н      0
точно       н      0
прямо       н      0
налево      н      0
направо     н      0
вслух       н      0
пешком      н      0
сильно      н      0
ясно        н      0
правильно   н      0
вокруг      н      0
напротив    н      0
ярко        н      0
по-русски   н      0
по-английски н     0
по-другому  н      0
по-прежнему н      0
по-своему   н      0

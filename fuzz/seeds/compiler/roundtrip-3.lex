пять        числ.  0
ножницы     мн_неод 0
то-то       фраз.  0

# Keys that need stem= (the lemma would derive another key)
папа        мо     1a    stem=папа
кюре        м      0     stem=кюре

# Six marks, the most an entry holds; Latin, Cyrillic and sign marks
бежать      нсв    5b    marks=1!?&-
Лес         м      1c    marks=РП
ёж          мо     4b
ёлка        ж      3*a

# Delta entries: replacement stems, and homonyms in one delta record
@delta ш    св     0     marks=y@5 base=йти codes=zi
@delta ш    нсв    0     marks=y@5 base=идти codes=zi
@delta шед  п      0     base=идти codes=zi
@delta мн   мн_одуш 0
@delta тр   числ.-п 6a   base=третий codes=ei;em

# Prefix rows of both tables
@prefixes1 1 1,2,3,8,12,13
@prefixes1 5 0,24
@prefixes1 1023 4 5 6
@prefixes2 7 10,11,12

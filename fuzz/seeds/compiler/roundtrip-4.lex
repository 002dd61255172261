@prefixes2 511 23


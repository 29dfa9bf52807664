<!SGML -- SGML declaration under which tarno parses XML documents --
       "ISO 8879:1986 (WWW)"

  CHARSET
    BASESET "ISO Registration Number 177//CHARSET
             ISO/IEC 10646-1:1993 UCS-4 with implementation level 3//ESC 2/5 2/15 4/6"
    DESCSET
      0        9         UNUSED
      9        2         9
      11       2         UNUSED
      13       1         13
      14       18        UNUSED
      32       55264     32
      55296    2048      UNUSED  -- surrogates --
      57344    8190      57344
      65534    2         UNUSED  -- FFFE and FFFF --
      65536    1048576   65536

  CAPACITY NONE

  SCOPE DOCUMENT

  SYNTAX
    SHUNCHAR NONE
    BASESET "ISO Registration Number 177//CHARSET
             ISO/IEC 10646-1:1993 UCS-4 with implementation level 3//ESC 2/5 2/15 4/6"
    DESCSET
      0        1114112   0
    FUNCTION
      RE       13
      RS       10
      SPACE    32
      TAB      SEPCHAR 9
    NAMING
      LCNMSTRT ""
      UCNMSTRT ""
      NAMESTRT
        58 95 192-214 216-246 248-767 880-893 895-8191 8204-8205
        8304-8591 11264-12271 12289-55295 63744-64975 65008-65533
      LCNMCHAR ""
      UCNMCHAR ""
      NAMECHAR
        45 46 183 768-879 8255-8256
      NAMECASE
        GENERAL NO
        ENTITY  NO
    DELIM
      GENERAL  SGMLREF
        HCRO   "&#38;#x"  -- ampersand, number sign, x --
        NESTC  "/"
        NET    ">"
        PIC    "?>"
      SHORTREF NONE
    NAMES SGMLREF
    QUANTITY NONE
    ENTITIES
      "amp"  38
      "lt"   60
      "gt"   62
      "quot" 34
      "apos" 39

  FEATURES
    MINIMIZE
      DATATAG  NO
      OMITTAG  NO
      RANK     NO
      SHORTTAG
        STARTTAG
          EMPTY    NO
          UNCLOSED NO
          NETENABL IMMEDNET
        ENDTAG
          EMPTY    NO
          UNCLOSED NO
        ATTRIB
          DEFAULT  YES
          OMITNAME NO
          VALUE    NO
      EMPTYNRM YES
      IMPLYDEF
        ATTLIST  YES
        DOCTYPE  NO
        ELEMENT  YES
        ENTITY   NO
        NOTATION YES
    LINK
      SIMPLE   NO
      IMPLICIT NO
      EXPLICIT NO
    OTHER
      CONCUR   NO
      SUBDOC   NO
      FORMAL   NO
      URN      NO
      KEEPRSRE YES
      VALIDITY TYPE
      ENTITIES
        REF      ANY
        INTEGRAL YES

  APPINFO NONE
>

-- The strips report's upstand name and length lists come back whole for an
-- order of any size: the lists are joined under the session's largest
-- GROUP_CONCAT length, and the caller's own setting is put back afterwards
-- (also when the procedure fails).

DELIMITER //

DROP PROCEDURE IF EXISTS proc_UpstandStrips_FullList //
CREATE PROCEDURE proc_UpstandStrips_FullList(IN p_manifest DATE, IN p_order VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_concat_len BIGINT UNSIGNED DEFAULT @@session.group_concat_max_len;
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        SET SESSION group_concat_max_len = v_concat_len;
        RESIGNAL;
    END;
    SET SESSION group_concat_max_len = 4294967295;
    DROP TEMPORARY TABLE IF EXISTS tmpTable_Summary;
    DROP TEMPORARY TABLE IF EXISTS tmp_StripParts;
    CREATE TEMPORARY TABLE tmp_StripParts AS
        SELECT p.sku, o.`order`, CAST(ROUND(p.width) AS SIGNED) AS height, p.part, p.lenght,
               IF(COALESCE(t.is_mini_maxi_upstand, 0) = 1, 0, 1) AS is_standard,
               CASE WHEN EXISTS (SELECT 1 FROM nested_parts np WHERE np.part_id = p.id AND np.slab_ref <> 'NOT NESTED') THEN 'NESTED'
                    WHEN EXISTS (SELECT 1 FROM cancelled_slab_parts c WHERE c.part_id = p.id) THEN 'CANCELLED'
                    ELSE 'HOLD' END AS state
          FROM order_parts p
          JOIN orders o ON o.id = p.order_id
          JOIN part_types t ON t.name = p.type AND t.is_upstand = 1
         WHERE o.manifest = p_manifest AND o.removed = 0 AND p.removed = 0
           AND (p_order IS NULL OR TRIM(p_order) = '' OR o.`order` = TRIM(p_order));
    CREATE TEMPORARY TABLE tmpTable_Summary (
        sku                 VARCHAR(32) NOT NULL,
        `order`             VARCHAR(64) NOT NULL,
        height              INT NOT NULL,
        nested_parts_qty    INT NOT NULL,
        nested_parts        MEDIUMTEXT NOT NULL,
        nested_lenghts      MEDIUMTEXT NOT NULL,
        cancelled_parts_qty INT NOT NULL,
        cancelled_parts     MEDIUMTEXT NOT NULL,
        cancelled_lenghts   MEDIUMTEXT NOT NULL,
        hold_parts_qty      INT NOT NULL,
        hold_parts          MEDIUMTEXT NOT NULL,
        hold_lenghts        MEDIUMTEXT NOT NULL,
        is_standard         TINYINT(1) NOT NULL
    );
    INSERT INTO tmpTable_Summary
        SELECT sku, `order`, height,
               SUM(state = 'NESTED'),
               COALESCE(GROUP_CONCAT(IF(state = 'NESTED', part, NULL) ORDER BY part SEPARATOR ','), ''),
               COALESCE(GROUP_CONCAT(IF(state = 'NESTED', lenght, NULL) ORDER BY part SEPARATOR ','), ''),
               SUM(state = 'CANCELLED'),
               COALESCE(GROUP_CONCAT(IF(state = 'CANCELLED', part, NULL) ORDER BY part SEPARATOR ','), ''),
               COALESCE(GROUP_CONCAT(IF(state = 'CANCELLED', lenght, NULL) ORDER BY part SEPARATOR ','), ''),
               SUM(state = 'HOLD'),
               COALESCE(GROUP_CONCAT(IF(state = 'HOLD', part, NULL) ORDER BY part SEPARATOR ','), ''),
               COALESCE(GROUP_CONCAT(IF(state = 'HOLD', lenght, NULL) ORDER BY part SEPARATOR ','), ''),
               MIN(is_standard)
          FROM tmp_StripParts
         GROUP BY sku, `order`, height, is_standard
         ORDER BY sku, `order`, height;
    DROP TEMPORARY TABLE IF EXISTS tmp_StripParts;
    SET SESSION group_concat_max_len = v_concat_len;
END //

DELIMITER ;
